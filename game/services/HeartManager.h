#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Lifeline.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpClient.h"

// The time base of the lives counter. It reads the device clock through the Java bridge and, once
// allowed, measures it against a trusted server time: the first successful reply ever records how
// far the device clock stands from the server's, and every later reply notes how far the device
// clock has moved since, so that setting the device clock forward creates no lives. Times are
// whole seconds. Main thread only: the server's reply arrives there too, and never after the
// manager is gone.
class HeartManager {
public:
    // Reads the stored time base and the recorded difference.
    HeartManager();

    // 2 while a trusted-time request is in flight, else 1 while there is no time base yet, else 0.
    int getStatus() const;

    void loadData();
    // Always writes the time base; with false also the recorded difference.
    void saveData(bool timeBaseOnly);
    void updateCurrentTimeFromLocal();

    // Whole periods of sph seconds from the time base to now; 0 unless the status is 0.
    int getNewHeartsCount(int sph);
    // Seconds until the next life (0 or less when one is due); 0 while a request is in flight.
    int getNextHeartTime(int sph);
    // Moves the time base on by n periods, or (with no time base yet, or n and sph both negative)
    // sets it to now.
    void addLastSaveTime(int n, int sph);
    void saveToCurrentTime();

    // The trusted-time endpoint: base and script make the URL, the credential ("user:password") its
    // Basic authentication. The credential is a secret and is never logged.
    void setServerInform(const std::string& base, const std::string& script, const std::string& credential);
    void setCanGetServerTime(bool allowed);
    void updateServerTime();
    void updateCurrentTimeFromServer();
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    int64_t getTimeBase() const { return lastSaveTime; }
    int64_t getClockOffset() const { return cheatTime; }
    int64_t getServerTime() const { return serverTime; }
    bool hasDifferenceRecorded() const { return hasDtRecord; }
    int64_t getRecordedDifference() const { return diffTime; }

private:
    void setServerAuth();
    // The device time, less the clock offset while the server time counts.
    int64_t effectiveTime() const;

    bool canGetServerTime = false;
    bool hasDtRecord = false;
    // The stored times are whatever the store holds, however damaged, so every sum and difference
    // of them stops at the int64 limits.
    int64_t diffTime = 0;
    int64_t cheatTime = 0;
    int64_t lastSaveTime = 0;
    bool waiting = false;
    int64_t localTime = 0;
    int64_t serverTime = 0;
    std::string serverBase;
    std::string serverScript;
    std::string serverCredential;
    engine::RefPtr<engine::HttpRequest> request;
    engine::Lifeline lifeline{"the heart manager"};
};
