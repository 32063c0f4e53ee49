/*
 * Holds the wording of the base dialog in English and Japanese as two constant BaseDialogTexts
 * objects, each handed out by its own getter. Fixed wording sits in tables indexed by base and,
 * for upgrades, by upgrade and line; wording that depends on a number or a name is made by a small
 * function stored in the same object. A caller picks a language once by choosing the getter, then
 * reads the same members either way. That works only while both objects keep the same rows in the
 * same order, so a base or upgrade added to one needs its counterpart in the other.
 */
#include "game/bases/BaseDialogTexts.h"

#include "engine/base/StringUtils.h"

namespace {

// Builds the text at each call because the count varies; a count of 12 gives "Quantity: 12". The
// signature has to stay the same as that of japaneseQuantity, since both fill the `quantity`
// member. The number is printed as plain digits without grouping, and 0 gets no wording of its
// own.
std::string englishQuantity(int count) {
    return engine::formatString("Quantity: %d", count);
}

// The Japanese counterpart for the same `quantity` member: a count of 12 gives "設置数: 12". The
// label is the term that the Japanese locked description also uses for the number of bases placed,
// so the two should be reworded together.
std::string japaneseQuantity(int count) {
    return engine::formatString("設置数: %d", count);
}

// Fills the `lockedDescription` member for English. With need 10 and the row name "Basic Forward
// Base" it gives "Requires 10 Basic Forward Base to unlock."; the name goes in exactly as passed,
// with no plural form. The caller supplies the row name, so it has to come from the same
// language's object, or the sentence mixes the two languages. c_str() is needed because %s takes a
// C string, not a std::string.
std::string englishLockedDescription(int need, const std::string& rowName) {
    return engine::formatString("Requires %d %s to unlock.", need, rowName.c_str());
}

// Japanese names the row before the count.
std::string japaneseLockedDescription(int need, const std::string& rowName) {
    // The parameters keep the English order so that both functions fit the same member; only the
    // arguments here are swapped, to match %s before %d. Format and arguments have to be changed
    // together, as the conversions take them by position. With need 10 and the row name "前線基地" the
    // result is "前線基地の設置数が10必要です。".
    return engine::formatString("%sの設置数が%d必要です。", rowName.c_str(), need);
}

// In the base and upgrade tables rows 0 and 10 are blank and rows 1 to 9 are the bases, so a row
// number is used without subtracting 1; `motherText` likewise leaves row 0 blank. Each upgrade's
// effect pair holds the power gain, then the start of a remark, and its flavour pair holds the
// rest of that remark, if any. Row 3, upgrade 0 reads "Military Factory's attack power x2", "Beats
// human workers. They don't ask for", "payments.", "". An effect line and its flavour therefore
// have to be edited together. The x2, x20 and x200 are plain text, not computed here.
const BaseDialogTexts kEnglish{
    .motherText =
        {
            {"", ""},
            {"A large operation base equipped with 290mm", "cannon"},
            {"Advanced Photon Acceleration System", "(Beam Cannon)"},
            {"The ultimate anti-monster solution:", "Spectrum Cannon"},
        },
    .baseName = {"", "Basic Forward Base", "Advanced Forward Base", "Military Factory", "Underground Base",
                 "Propaganda Girl", "Super Soldier Machine", "Alien Teleport", "Summoning Altar", "The Rift",
                 ""},
    .baseDescription = {{"", ""},
                        {"A base built next to the frontline to save", "walking time."},
                        {"An improved base with air conditioner ", "installed."},
                        {"Build everything on the field to increase ", "efficiency."},
                        {"Mysterious underground bases are just ", "badass!"},
                        {"The most effective way to find new recruits.", ""},
                        {"We creates the best of the best of the BEST!", ""},
                        {"We always welcome helps from the", "extraterrestrials."},
                        {"Make deals with ancient spirits to gain ", "their powers."},
                        {"Discover the power from higher dimensions.", ""},
                        {"", ""}},
    .upgradeName = {{"", "", ""},
                    {
                        "Bedroll",
                        "The MRV Ration",
                        "Drill Instructors",
                    },
                    {
                        "Vending machine",
                        "60'' LED TV",
                        "Gamebox Station U",
                    },
                    {
                        "Working Monkeys",
                        "Mechanic Arms",
                        "Automatic Production Complex",
                    },
                    {
                        "Recycling System",
                        "Ventilation System",
                        "Security System",
                    },
                    {
                        "Cosmetics",
                        "Plastic Surgery",
                        "Star Uniform",
                    },
                    {
                        "Brainwash Programme",
                        "Cybernetic Implants",
                        "Genetic Mutation",
                    },
                    {
                        "Tractor Beam",
                        "Quantum Transporter",
                        "Materializer",
                    },
                    {
                        "Sigil of Leviathan",
                        "Sigil of Lilith",
                        "Sigil of Lucifer",
                    },
                    {
                        "Unmanned Drones",
                        "Cryo Capsules",
                        "The Gate",
                    },
                    {"", "", ""}},
    .upgradeEffect =
        {{{"", ""}, {"", ""}, {"", ""}},
         {
             {"Basic Forward Base's attack power x2", "Soldiers can have a place to sleep now."},
             {"Basic Forward Base's attack power x20", "MRV stands for 'Meals, Ready to Vomit'."},
             {"Basic Forward Base's attack power x200", "Soldiers will never be lazy again."},
         },
         {
             {"Advanced Forward Base's attack power x2", "Sells everything you need next to your bed."},
             {"Advanced Forward Base's attack power x20", "Watch the latest AA+ action hero movies."},
             {"Advanced Forward Base's attack power x200", "Practice combat skills in video games."},
         },
         {
             {"Military Factory's attack power x2", "Beats human workers. They don't ask for"},
             {"Military Factory's attack power x20", "Machines work 24/7. They don't stop."},
             {"Military Factory's attack power x200", "The machine takes over the whole industry."},
         },
         {
             {"Underground Base's attack power x2", "Turns organic wastes produced by the"},
             {"Underground Base's attack power x20", "Pump in neural stimuli to keep crews awake."},
             {"Underground Base's attack power x200", "Prevents unwanted personnels from"},
         },
         {
             {"Propaganda Girl's attack power x2", "Turns the ugly duckling into a swan."},
             {"Propaganda Girl's attack power x20", "Transforms a cool guy into a hot gal."},
             {"Propaganda Girl's attack power x200", "Increases the click-through rate by 900%."},
         },
         {
             {"Super Soldier Machine's attack power x2", "Remove soldiers' fear of pain and death."},
             {"Super Soldier Machine's attack power x20", "Pushes the physical performance over"},
             {"Super Soldier Machine's attack power x200", "Welcome to the next step of human evolution."},
         },
         {
             {"Alien Teleport's attack power x2", "A conventional transporting method used"},
             {"Alien Teleport's attack power x20", "Makes use of the latest extraterrestrial"},
             {"Alien Teleport's attack power x200", "Just create everything out of the air."},
         },
         {
             {"Summoning Altar's attack power x2", "May summon demons. Use with caution."},
             {"Summoning Altar's attack power x20", "May summon demons. Use with extra "},
             {"Summoning Altar's attack power x200", "May summon demons. Use with extreme"},
         },
         {
             {"The Rift's attack power x2", "Scout the unknown world to get precious"},
             {"The Rift's attack power x20", "Send in scientists to do field researches."},
             {"The Rift's attack power x200", "Make full connection with higher dimensions."},
         },
         {{"", ""}, {"", ""}, {"", ""}}},
    .upgradeFlavour = {{{"", ""}, {"", ""}, {"", ""}},
                       {
                           {"", ""},
                           {"", ""},
                           {"", ""},
                       },
                       {
                           {"", ""},
                           {"", ""},
                           {"", ""},
                       },
                       {
                           {"payments.", ""},
                           {"", ""},
                           {"", ""},
                       },
                       {
                           {"crews into food.", ""},
                           {"", ""},
                           {"entering or leaving.", ""},
                       },
                       {
                           {"", ""},
                           {"", ""},
                           {"", ""},
                       },
                       {
                           {"", ""},
                           {"the limit.", ""},
                           {"", ""},
                       },
                       {
                           {"since the 20's.", ""},
                           {"technology.", ""},
                           {"", ""},
                       },
                       {
                           {"", ""},
                           {"caution.", ""},
                           {"caution!", ""},
                       },
                       {
                           {"data.", ""},
                           {"", ""},
                           {"", ""},
                       },
                       {{"", ""}, {"", ""}, {"", ""}}},
    .missileTitle = "AUTO DEFENSE MISSILES",
    .missileLines = {"Auto defense missiles will only activate", "when you leave the battlefield."},
    .repairTitle = "Quick Repair Units",
    .repairLines = {"Deploy specialized technicians ", "to repair base."},
    .lockedTitle = "Upgrade Item Locked!",
    .quantity = englishQuantity,
    .lockedDescription = englishLockedDescription,
};

// Rows and upgrades match kEnglish index for index, but the upgrade lines are divided differently:
// here both effect lines state the power gain, and both flavour lines are left for the remark. Row
// 3, upgrade 0 has "『軍事工場』の Battle Power が" and "2倍にアップ" as its effect, and the remark begins only
// in the flavour pair. Drawing effect 0, effect 1, flavour 0 and flavour 1 in that order reads
// correctly in both languages, whereas treating the second effect line as a remark would be right
// for English alone. The effect lines spell out the base names again, so renaming a base in
// `baseName` means changing its three effects too.
const BaseDialogTexts kJapanese{
    .motherText =
        {
            {"", ""},
            {"290mmの主砲が配備され、巨大化した", "作戦指令基地。"},
            {"光量子加速放射システム[ビーム・キャノン]", "を搭載。"},
            {"超大型光学干渉波射出砲", "[スペクトラム・キャノン]を搭載。"},
        },
    .baseName = {"", "前線基地", "改良前線基地", "軍事工場", "地下戦略基地", "プロパガンダガール",
                 "超兵士培養マシン", "エイリアンテレポーター", "悪魔召喚の祭壇", "次元の裂け目", ""},
    .baseDescription = {{"", ""},
                        {"移動時間節約のために、", "最前線のすぐそばに建てられた基地。"},
                        {"改善された基地には、", "なんとエアコンが設置されています。"},
                        {"必要物資は、戦場で直接生産", "するのが最も効率的です。"},
                        {"秘密基地みたいで最高にかっこいい！", ""},
                        {"新入隊員を募る方法としては、", "これが最も効果的です。"},
                        {"我々は完璧中の完璧を造り出す", "ことを目指します！"},
                        {"我々は地球外文明の来訪と助力", "を歓迎しています。"},
                        {"古代の精霊たちと取引し、", "彼らの力を得ます。"},
                        {"我々はついに、高次元から", "の未知なるエネルギーを検出しました。"},
                        {"", ""}},
    .upgradeName = {{"", "", ""},
                    {
                        "携帯用毛布",
                        "MRVレーション",
                        "鬼教官",
                    },
                    {
                        "自動販売機",
                        "60型液晶TV",
                        "Gamebox Station U",
                    },
                    {
                        "労働モンキー",
                        "メカニックアーム",
                        "複合自動生産ライン",
                    },
                    {
                        "リサイクルシステム",
                        "機能的換気システム",
                        "高度セキュリティシステム",
                    },
                    {
                        "化粧品",
                        "形成外科手術",
                        "“スター”の衣装",
                    },
                    {
                        "洗脳プログラム",
                        "サイバネティック・インプラント",
                        "遺伝子突然変異体",
                    },
                    {
                        "トラクタービーム",
                        "量子トランスポーター",
                        "高次物質具現化装置",
                    },
                    {
                        "レヴィアタンの紋章",
                        "リリスの紋章",
                        "ルシファーの紋章",
                    },
                    {
                        "無人ドローン",
                        "冷凍カプセル",
                        "ゲート",
                    },
                    {"", "", ""}},
    .upgradeEffect = {{{"", ""}, {"", ""}, {"", ""}},
                      {
                          {"『前線基地』の Battle Power が", "2倍にアップ"},
                          {"『前線基地』の Battle Power が", "20倍にアップ"},
                          {"『前線基地』の Battle Power が", "200倍にアップ"},
                      },
                      {
                          {"『改良前線基地』の Battle Power", "が2倍にアップ"},
                          {"『改良前線基地』の Battle Power", "が20倍にアップ"},
                          {"『改良前線基地』の Battle Power", "が200倍にアップ"},
                      },
                      {
                          {"『軍事工場』の Battle Power が", "2倍にアップ"},
                          {"『軍事工場』の Battle Power が", "20倍にアップ"},
                          {"『軍事工場』の Battle Power が", "200倍にアップ"},
                      },
                      {
                          {"『地下戦略基地』の Battle Power が", "2倍にアップ"},
                          {"『地下戦略基地』の battle power が", "20倍にアップ"},
                          {"『地下戦略基地』の Battle Power が", "200倍にアップ"},
                      },
                      {
                          {"『プロパガンダガール』の Battle Power が", "2倍にアップ"},
                          {"『プロパガンダガール』の Battle Power が", "20倍にアップ"},
                          {"『プロパガンダガール』の Battle Power が", "200倍にアップ"},
                      },
                      {
                          {"『超兵士培養マシン』の Battle Power", "が2倍にアップ"},
                          {"『超兵士培養マシン』の Battle Power", "が20倍にアップ"},
                          {"『超兵士培養マシン』の Battle Power", "が200倍にアップ"},
                      },
                      {
                          {"『エイリアンテレポーター』の", "Battle Power が2倍にアップ"},
                          {"『エイリアンテレポーター』の", "Battle Power が20倍にアップ"},
                          {"『エイリアンテレポーター』の", "Battle Power が200倍にアップ"},
                      },
                      {
                          {"『悪魔召喚の祭壇』の Battle Power が", "2倍にアップ"},
                          {"『悪魔召喚の祭壇』の Battle Power が", "20倍にアップ"},
                          {"『悪魔召喚の祭壇』の Battle Power が", "200倍にアップ"},
                      },
                      {
                          {"『次元の裂け目』の Battle Power が", "2倍にアップ"},
                          {"『次元の裂け目』の Battle Power が", "20倍にアップ"},
                          {"『次元の裂け目』の Battle Power が", "200倍にアップ"},
                      },
                      {{"", ""}, {"", ""}, {"", ""}}},
    .upgradeFlavour = {{{"", ""}, {"", ""}, {"", ""}},
                       {
                           {"防衛軍兵士たちは、これでいつでも休息", "を取ることができます。"},
                           {"“MRV”の意味ですか？…", "「覚悟して食べろ」ってことです。"},
                           {"兵士たちが怠けた態度を見せることは", "二度とありません！"},
                       },
                       {
                           {"ベッドから動かずとも、手を伸ばせば", "なんでも購入できます。"},
                           {"最新のアクションヒーロー映画を鑑賞", "しましょう。"},
                           {"ビデオゲームを用いた効率的な戦闘訓練", "システムを採用。"},
                       },
                       {
                           {"労働者は猿として働かせます。", "猿は給与を要求しませんから。"},
                           {"24時間365日働かせます。", "彼らは停止も休息もしません。"},
                           {"全産業を接収・統合した、", "超大型複合生産ラインです。"},
                       },
                       {
                           {"排出された有機廃棄物を回収して、", "食物として再利用します。"},
                           {"効率的換気システムの神経刺激で、", "職員は24時間働けます。"},
                           {"高度なセキュリティにより、", "不要な人員を監視、排除します。"},
                       },
                       {
                           {"これを使えば、みにくいアヒルの子も美しい", "白鳥に早変わり！"},
                           {"たくましいクールガイもホットなギャルに", "変えてみせます。"},
                           {"CTRがなんと900％に上昇！", ""},
                       },
                       {
                           {"痛みと死への恐怖を除去します。", ""},
                           {"生身の制限を超え、パフォーマンス", "をさらに向上させます。"},
                           {"人の進化、その新たな段階へようこそ。", ""},
                       },
                       {
                           {"20年代から使われている伝統的な", "輸送方法、だそうです。"},
                           {"最新の地球外文明の技術を", "使ったトランスポーター。"},
                           {"無からあらゆる物を造り出す", "ことができる装置。"},
                       },
                       {
                           {"悪魔レヴィアタンを召喚します。", "使用には注意して下さい。"},
                           {"悪魔リリスを召喚します。", "使用には特別に注意して下さい。"},
                           {"悪魔ルシファーを召喚します。", "細心の注意を払って下さい！"},
                       },
                       {
                           {"偵察用ドローンを使用し、", "未知の領域の情報を収集します。"},
                           {"未知の領域調査のため、", "これで科学者達を送り込みます。"},
                           {"高次元領域との完全な接続を確立します。", ""},
                       },
                       {{"", ""}, {"", ""}, {"", ""}}},
    .missileTitle = "自動防衛ミサイル",
    .missileLines = {"自動防衛ミサイルは、あなたが", "戦場を離れている間のみ動作します。"},
    .repairTitle = "高速修復",
    .repairLines = {"ベースを修復するために、", "専門の技術者と機材を配備します。"},
    .lockedTitle = "UpgradeがLockされています",
    .quantity = japaneseQuantity,
    .lockedDescription = japaneseLockedDescription,
};

}  // namespace

// Returns a reference to the one constant object, so calls cost no copy and the caller must not
// free it. The object has static storage, which lets a dialog keep the reference instead of asking
// again for each text. kEnglish is local to this source, so this getter is the way other code
// reaches it.
const BaseDialogTexts& englishBaseDialogTexts() {
    return kEnglish;
}

// Same contract as englishBaseDialogTexts: one shared, read-only object with static storage. Both
// getters return the same type, so a caller can bind either result to a single reference and use
// it without further language checks. The exception is code that gives the effect and flavour
// lines separate treatment, because the two languages divide those differently.
const BaseDialogTexts& japaneseBaseDialogTexts() {
    return kJapanese;
}
