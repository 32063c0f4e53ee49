// The XML tables: "Trillion/trillion.xml" on the search path, read into the idle-score table and
// through every typed reader of the base.
#include "fuzz/FuzzSupport.h"
#include "game/services/TrillionRes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    fuzz::writeFile(fuzz::resourceDir() + TrillionRes::kFile, fuzz::bytes(data, size));
    TrillionRes table;
    table.init();
    for (const auto& item : table.itemInfos) {
        if (!item) continue;
        for (int level : {0, 1, 9, 10, 199, 2000000000}) {
            item->getProduceRate(level);
            item->getIncCostRatio(level);
        }
    }
    SampleRes sample;
    sample.init(TrillionRes::kFile);
    return 0;
}
