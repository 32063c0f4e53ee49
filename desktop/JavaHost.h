#pragma once

#include <string>
#include <vector>

// Starts a JVM with the desktop Java part on its class path and hands it to the library's load
// hook, so that the bridged calls reach Java; logs that the Java part answered. Call once, on the
// main thread, after the director exists and the writable path is set (the Java part writes its
// share file there). Without an installed JVM it logs why and returns false, and the game runs on
// the bridge's defaults. Extra options go to the JVM as they are; tests shorten the simulated ads'
// delays with -Dcom.zentravio.gameengine.adLoadMillis=N and adShowMillis=N.
bool startJavaHost(const std::vector<std::string>& extraOptions = {});
