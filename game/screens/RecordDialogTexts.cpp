/*
 * Two constant tables hold the record dialog's captions, monster names, descriptions and font
 * sizes, one table per language, and two accessors hand them out by reference. Nothing here picks
 * a language; the caller does so by the accessor it calls, and since both tables have the same
 * type, its layout code can be the same for either. Entries are found by position alone: a caption
 * by its row, a name and its four description lines by monster type minus one. Both tables must
 * therefore keep the same order, and a change of order in one needs the same change in the other.
 */
#include "game/screens/RecordDialogTexts.h"

namespace {

// The record's captions are English on every device; the Japanese set is the shorter one.
const RecordDialogTexts kEnglish{
    .recordCaptions = {"Total Casualties:", "Total PTS Gained:", "Total PTS Spent:",
                       "No. of Times of Cannon Firing:", "Damage Dealt by Cannon:",
                       "No. of Times of Monster Attacking:", "No. of Monster's Attack Countered:",
                       "Total War Time:", "Starting Date - Time of the War:"},
    .monsterCaptions = {"Registration No.:", "Total HP:", "Regeneration Rate:"},
    .monsterNames = {"Twin Tail", "Clown Face", "Ostrichpede", "Angler Baby", "Wiggler", "Face Buddy",
                     "Darodo Otoshi", "Pheonixpede", "Golden Face Buddy", "Gorinyagon"},
    .monsterDescriptions =
        {
            {"A cat-alike monster that does not have much power. Twin",
             "Tail is somehow sensitive to human males. Since 90% of",
             "soldiers in Orvendale Corps are male, it is drawn",
             "towards us quickly. The tails serve as its antenna."},
            {"A monster that likes to do stunts. Scientists are showing",
             "deep interest in finding out how Clown Face's detached",
             "head communicates and controls the body, and try to", "transfer this ability to human beings."},
            {"A monster which is composed of several body segments,",
             "with a pair of wings and long legs on each segment, like",
             "an orstrich-centipede hybrid. Since its legs are highly",
             "agile, the first two legs usually serves as its hands."},
            {"A mermaid of anglerfish. A mermaid is meant to be ",
             "beautiful, but an anglerfish is not. Aware of this conflict,",
             "the monster put heavy makeup on its face. Turns out this", "actually scares more people off."},
            {"A monster in the form of a tree, but not a plant. Its",
             "body is composed of strong muscle tissues, so its",
             "branches can throw the seeds far away. When the seeds",
             "land, they will grow quickly into new individuals."},
            {"After several defeats, the monster started to mimmick",
             "its archenemy: Human. Interesting enough, it does not",
             "have a head. Persumably the head was merged into the",
             "body for a larger space to hold its brain."},
            {"The monster had split into four, and stacked up like a",
             "tower. The monster is making a reference to a",
             "traditional Japanese game 'Daruma Otoshi', in order to",
             "let people losen up their guard and lure them to get closer."},
            {"The Ostrichpede had evolved to the next level. The wings",
             "are now fully developed and are strong enough to fly.",
             "Its body is extremely hot, and can heat up the", "surroundings up to 1000 degree celcius."},
            {"Due to its golden body and the god-like power, some of",
             "our soldiers started to believe this monster is actually",
             "the saviour of the world. This belief even started to",
             "cause some morale problems among the troops."},
            {"The ultimate form of Darodo's evolution. The strongest",
             "monster ever recorded. Upon rough estimation, the",
             "energy level inside its body is even greater than 100", "nuclear reactor cores."},
        },
    .monsterFontSize = 28,
    .killFontSize = 22,
    .recordFontSize = 26,
};

// The font sizes are smaller than the English ones: 16 against 28 for the encyclopedia, 16 against
// 22 for the kills and 22 against 26 for the record. Each description is broken by hand into four
// strings, in places in the middle of a word, so a longer or shorter line means moving text
// between its neighbours. Type 5 needs just three lines and has "" as the fourth; left out, that
// pointer would be null. A comma lost between two strings joins them, moves the later lines up and
// leaves a null at the end in the same way.
const RecordDialogTexts kJapanese{
    .recordCaptions = {"Total Dead:", "Total PTS Gained:", "Total PTS Spent:", "Mega Cannon:",
                       "Total Damage by Cannon:", "Monster Attack:", "Counterattack:", "Total Battle Time:",
                       "Battle Start Date:"},
    .monsterCaptions = {"登録No.", "Total HP:", "Heal Rate:"},
    .monsterNames = {"ツインテイル", "クラウンフェイス", "オストリッピード", "アングラーベイビィ",
                     "ウィグラー", "フェイスバディ", "razオトシ", "フェニックピード",
                     "ゴールデン・フェイスバディ", "ゴリニャゴン"},
    .monsterDescriptions =
        {
            {"猫によく似たモンスター。力はあまり強くはない。ツインテイルは",
             "何故か人間の男性に敏感に反応する。特徴的な2本の尾は、",
             "そのためのアンテナとして機能していると思われる。真っ先に我々",
             "の前に現れたのは、防衛軍兵士の90%が男性であるためだろう。"},
            {"曲芸のような動きを見せるモンスター。まるでピエロのような巨大な頭",
             "に頭のない身体が乗っている。科学者達はどうやってピエロ頭が切",
             "り離された身体をコントロールしているのかに深い関心を示しており",
             "、これを人間にも応用できないか考えているらしい。"},
            {"ダチョウとムカデを混ぜ合わせたようなモンスター。",
             "身体はいくつかの節に分かれ、そこから一対の翼と長い足が生え",
             "ている。足は非常に俊敏に動き、前方の二本の足は手として", "動かすことも可能なようだ。"},
            {"マーメイドといえば見目麗しい人魚を想像するだろうが、残念ながら",
             "このモンスターの場合はアンコウの魚人を指す。容姿を随分と気に",
             "しているらしく、厚化粧をしているが、人々はその姿によりいっそ", "う怯えているようだ。"},
            {"木のような姿のモンスターだが、植物ではない。肉体が強靭な",
             "筋繊維で構成されており、枝をしならせて種子を遠くに投げ放つ。",
             "種子が着弾すると、急速に成長して新たなウィグラーとなる。", ""},
            {"数度の敗北を経て、モンスターは人間の姿を模倣し始めた。",
             "それがこのフェイスバディだ。しかし、興味深いことにこのモンスター",
             "には頭がない。恐らくは肥大化した脳を収納するスペースを確保",
             "するために、胴と一体化したのだろう。"},
            {"4つの分離した身体を持ち、まるで塔のように積み上げられた",
             "モンスター。日本の伝統的な遊び『だるま落とし』に似ている",
             "のは、人々の警戒心を解き、自身の近くまでおびき寄せるため", "と思われる。"},
            {"オストリッピードが新たな姿に進化して帰ってきた。",
             "足を失った代わりに翼が完全に発達しており、自在に空を飛行",
             "する。また、身体からは非常な高熱を発し、このモンスターの", "周囲は1000℃の灼熱地獄と化す。"},
            {"黄金のような身体と神の如き力を持つ、進化したフェイスバディ。",
             "あまりの神々しさに防衛軍兵士達の一部には、このモンスターが",
             "本当に救世主なのではないかと考えるものまで現れ、", "軍の士気を大きく揺るがす問題に発展した。"},
            {"razの究極の進化の形。これまでの姿全てを記憶して生み出",
             "された、最強のモンスター。その体内に秘められたエネルギー",
             "は、概算でも原子炉100基分を遥かに超えるものであることが", "判明した。"},
        },
    .monsterFontSize = 16,
    .killFontSize = 16,
    .recordFontSize = 22,
};

}  // namespace

// Returns the table itself, not a copy. It lives for the whole run and is built from constants
// alone, so it is ready even while other globals are being initialised, and a caller may keep the
// reference or its strings without freeing them. For type 3, monsterNames[2] is "Ostrichpede" and
// monsterDescriptions[2] holds its four lines.
const RecordDialogTexts& englishRecordDialogTexts() {
    return kEnglish;
}

// Same lifetime and indexing as the English table, so a caller can bind either result to one
// reference: type 5 is "ウィグラー" here and "Wiggler" there, both at monsterNames[4]. Pointers taken
// from one table stay on that language; a switch means reading the texts again from the other.
const RecordDialogTexts& japaneseRecordDialogTexts() {
    return kJapanese;
}
