/*
 * Runs the content checker over a small folder of scenes, prefabs, pictures, sounds and language
 * tables, and compares what it reports with the expected problems. The fixture writes a clean set
 * of files, a test adds, overwrites or removes some, and Run() builds the resources and the
 * checker over the result, so the files must be in place before that call. Two parameterised
 * suites share this path: one for content that loads but is wrong, one for scenes the loader
 * refuses. Many expectations compare whole printed lines in order, so a change to the checker's
 * wording or to its sequence of checks shows up here.
 */
#include "content_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content_folder.h"
#include "engine/resources.h"
#include "engine/type_registry.h"
#include "game_types.h"

namespace {

using quenfold::CheckProblem;
using quenfold::CheckReport;
using quenfold::CheckSeverity;
using quenfold::ContentChecker;

// The smallest picture the sprite checks need: a root element with a size and no shapes.
constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";

// A small content folder that checks clean; each test breaks one thing in it.
class ContentCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scene files name behaviours by type string; without this registration the loader would
    // refuse them as unknown types.
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    // The build order names scene s, so a test that does not write scenes/s.json would get an
    // extra error for the missing scene file.
    m_folder.Write("build.json", R"({"scenes": ["s"]})");
    m_folder.Write("sprites/sponge.svg", kSvg);
    // Four bytes are enough here: the clean test accepts this clip, so the checker does not need
    // playable sound data.
    m_folder.Write("audio/pop.wav", "RIFF");
    m_folder.Write("locale/locale_en.json", R"({"txt_hello": "Hello", "txt_bye": "Bye"})");
    // Both tables hold the same two ids. An id present in only one of them would be reported in
    // every test.
    m_folder.Write("locale/locale_de.json", R"({"txt_hello": "Hallo", "txt_bye": "Tschüss"})");
  }

  // Writes scenes/s.json with one node "Canvas/Thing" carrying `behaviours` (a JSON list body).
  void WriteScene(const std::string& behaviours, const std::string& file = "scenes/s.json") {
    // The argument goes between the brackets of the list, so callers pass comma-separated objects
    // without brackets of their own. The fixed path Canvas/Thing is what the expected lines print
    // and what references such as @Canvas/Thing:AudioPlayer point to.
    m_folder.Write(file, R"({"nodes": [{"name": "Canvas", "children": [{"name": "Thing", "behaviours": [)" +
                             behaviours + "]}]}]}");
  }

  // Resources and checker are built anew on each call and dropped at its end; only the report is
  // handed back, by value.
  CheckReport Run() {
    const engine::Resources resources(m_folder.dir(), "");
    ContentChecker checker(resources);
    return checker.Run();
  }

  // Keeps the report's order, so comparing the result with a list also checks the sequence of the
  // problems.
  static std::vector<std::string> Lines(const CheckReport& report) {
    std::vector<std::string> lines;
    for (const CheckProblem& p : report.problems) lines.push_back(p.Line());
    return lines;
  }

  // One text with all problems of every severity, used as the failure message and for substring
  // searches.
  static std::string Joined(const CheckReport& report) {
    std::string out;
    for (const std::string& line : Lines(report)) out += line + "\n";
    return out;
  }

  // GoogleTest creates a new fixture for each test, so SetUp() writes the clean files again and no
  // test depends on what another one changed.
  enginetest::ContentFolder m_folder{"check"};
};

TEST_F(ContentCheckerTest, CleanContentHasNoProblems) {
  // The sent ev_Quack and the received EV_QUACK differ only in case and still pair; if case
  // counted, both would be reported as unpaired. The button call passes because AudioPlayer is on
  // the named node and declares Play() without an argument.
  WriteScene(R"(
      {"type": "Image", "sprite": "sprites/sponge"},
      {"type": "AudioPlayer", "m_clip": "audio/pop"},
      {"type": "Text"}, {"type": "LocaleText", "m_textId": "txt_hello"},
      {"type": "Button", "onClick": [{"target": "@Canvas/Thing:AudioPlayer", "method": "Play"}]},
      {"type": "PtdTappable", "m_tapData": [{"m_senderId": "duck", "m_eventId": "ev_Quack"}],
       "m_activateEvs": [{"m_eventId": "EV_QUACK", "m_compareEvType": "Match", "m_flag": true}]})");
  const CheckReport report = Run();
  EXPECT_TRUE(report.problems.empty()) << Joined(report);
  EXPECT_EQ(report.scenes, 1u);
  EXPECT_EQ(report.languageTables, 2u);
  // The summary uses the singular for one scene and the plural for zero, and it prints the error
  // and warning counts even when both are 0.
  EXPECT_EQ(report.Summary(), "1 scene, 0 prefabs, 2 language tables: 0 errors, 0 warnings");
}

// The falling, surface, layering, path, drawing and stamping components with every authored field:
// their fields and references are known, and the drawer's colour filter pairs with the tap that sends
// it (no warning).
TEST_F(ContentCheckerTest, GroundAndDrawingComponentsCheckCleanWithEveryField) {
  // Written directly because WriteScene() makes only one node and this content needs several that
  // refer to each other. Brush sends ev_blue, which Toy's drawer receives, and ev_wipe, which the
  // food renderer on Paper receives. The empty ids in m_onRenderedEv must not count as a sent
  // event.
  m_folder.Write("scenes/s.json", R"({"nodes": [{"name": "Canvas", "children": [
    {"name": "Toy", "behaviours": [{"type": "PtdObject"},
      {"type": "PtdGravityable", "m_useOtherArea": true, "m_otherArea": {"m_reference": "@Canvas/Toy",
        "m_parent": "@Canvas/Toy", "m_id": "Feet", "m_sizeMultiplier": [1, 0.2], "m_anchor": "Bottom"}},
      {"type": "PtdLayerable", "m_layerableArea": "@Canvas/Toy"},
      {"type": "PtdDrawer", "m_drawArea": "@Canvas/Toy", "m_color": [1, 0, 0, 1],
       "m_changeColorEvs": [{"m_type": "Global", "m_senderId": "paint", "m_eventId": "ev_blue", "m_color": [0, 0, 1, 1]}]}]},
    {"name": "Floor", "behaviours": [{"type": "PtdObject"}, {"type": "PtdGroundable", "m_groundArea": "@Canvas/Floor"},
      {"type": "PtdMovable", "m_points": [[0, 0], [10, 0]], "m_speed": 0.5, "m_shouldLoop": true}]},
    {"name": "Paper", "behaviours": [{"type": "PtdObject"},
      {"type": "PtdCanvas", "m_canvasArea": "@Canvas/Paper", "m_reference": "@Canvas/Paper/Dot", "m_size": [8, 8],
       "m_maxCapacity": 3, "m_isRecycleable": true},
      {"type": "PtdRenderer", "m_reference": "@Canvas/Paper/Dot", "m_parentArea": "@Canvas/Paper"},
      {"type": "PtdFoodRenderer", "m_reference": "@Canvas/Paper/Dot", "m_parentArea": "@Canvas/Paper",
       "m_hasRenderedEv": false, "m_onRenderedEv": {"m_senderId": "", "m_eventId": ""},
       "m_flushEvs": [{"m_type": "Global", "m_senderId": "paint", "m_eventId": "ev_wipe"}]}],
     "children": [{"name": "Dot", "behaviours": [{"type": "Image", "sprite": "sprites/sponge"}]}]},
    {"name": "Brush", "behaviours": [{"type": "PtdObject"}, {"type": "PtdTappable", "m_tapData": [
      {"m_senderId": "paint", "m_eventId": "ev_blue"}, {"m_senderId": "paint", "m_eventId": "ev_wipe"}]}]}]}]})");
  const CheckReport report = Run();
  EXPECT_TRUE(report.problems.empty()) << Joined(report);
}

// One broken behaviour each: the single error it causes, as printed.
struct BrokenCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and made of
  // letters, digits or underscores.
  const char* name;
  const char* behaviours;
  // The complete printed line, compared for equality. Errors carry no severity word in front,
  // while warnings start with "warning: ".
  const char* line;
};

// Inherits the clean folder from the base fixture, so the behaviours under test are the only thing
// that can be wrong.
class BrokenBehaviourTest : public ContentCheckerTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenBehaviourTest, ReportsOneErrorAtTheNodeAndField) {
  WriteScene(GetParam().behaviours);
  const CheckReport report = Run();
  // ASSERT stops the test here when the count is wrong, since the lines below read problems[0].
  ASSERT_EQ(report.problems.size(), 1u) << Joined(report);
  EXPECT_EQ(report.problems[0].severity, CheckSeverity::Error);
  EXPECT_EQ(report.problems[0].Line(), GetParam().line);
  EXPECT_TRUE(report.HasErrors());
}

// Indices in the printed field paths start at 0. In UnknownMethod the call to Play at onClick[0]
// is fine and Pause at onClick[1] is the error; in MissingTemplatePrefab only entry 0 is reported,
// because sprites/sponge exists as an asset. The puzzle case names a node that exists but lacks a
// behaviour of the wanted type: the scene still loads and the checker reports it, unlike a
// reference to a node that does not exist, which the loader refuses in the next suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBehaviourTest,
    ::testing::Values(
        BrokenCase{"MissingSprite", R"({"type": "Image", "sprite": "sprites/spong"})",
                   "scenes/s.json: Canvas/Thing: Image.sprite: missing asset sprites/spong"},
        BrokenCase{"SpriteIsASound", R"({"type": "Image", "sprite": "audio/pop"})",
                   "scenes/s.json: Canvas/Thing: Image.sprite: audio/pop is not a picture (.wav)"},
        BrokenCase{"MissingClip", R"({"type": "AudioPlayer", "m_clip": "audio/pip"})",
                   "scenes/s.json: Canvas/Thing: AudioPlayer.m_clip: missing asset audio/pip"},
        BrokenCase{
            "ClipIsAPicture", R"({"type": "AudioPlayer", "m_clip": "sprites/sponge"})",
            "scenes/s.json: Canvas/Thing: AudioPlayer.m_clip: sprites/sponge is not a sound clip (.svg)"},
        BrokenCase{"MissingTextId", R"({"type": "Text"}, {"type": "LocaleText", "m_textId": "txt_helo"})",
                   "scenes/s.json: Canvas/Thing: LocaleText.m_textId: missing text id txt_helo in "
                   "locale/locale_en.json"},
        BrokenCase{
            "PuzzleConditionThatIsNoPuzzlePiece",
            R"({"type": "Image"}, {"type": "PtdPuzzleable", "m_puzzleables": ["@Canvas/Thing:Image"]})",
            "scenes/s.json: Canvas/Thing: PtdPuzzleable.m_puzzleables[0]: unresolved reference "
            "@Canvas/Thing:Image (the node has no behaviour of the field's type)"},
        BrokenCase{
            "MissingTemplatePrefab",
            R"({"type": "VantrelEngine", "m_systemTemplates": ["prefabs/none", "sprites/sponge"]})",
            "scenes/s.json: Canvas/Thing: VantrelEngine.m_systemTemplates[0]: missing asset prefabs/none"},
        BrokenCase{
            "UnknownMethod",
            R"({"type": "AudioPlayer"},
                      {"type": "Button", "onClick": [{"target": "@Canvas/Thing:AudioPlayer", "method": "Play"},
                                                     {"target": "@Canvas/Thing:AudioPlayer", "method": "Pause"}]})",
            "scenes/s.json: Canvas/Thing: Button.onClick[1]: AudioPlayer on Canvas/Thing has no method Pause "
            "taking none (it declares Play(), Stop())"},
        BrokenCase{
            "MethodWithTheWrongArgument",
            R"({"type": "AudioPlayer"},
                      {"type": "PointerTrigger", "m_entries": [{"kind": "Down", "calls": [
                          {"target": "@Canvas/Thing:AudioPlayer", "method": "Play", "text": "pop"}]}]})",
            "scenes/s.json: Canvas/Thing: PointerTrigger.m_entries[0].calls[0]: AudioPlayer on Canvas/Thing "
            "has no method Play taking text (it declares Play(), Stop())"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// What the scene loader refuses is reported with the loader's words, and the scene is not walked.
struct RefusedCase {
  const char* name;
  const char* behaviours;
  // Only a part of the message, so the loader's wording around it can change without breaking the
  // case.
  const char* fragment;
};

// A separate fixture type because its parameter has another shape; the clean folder comes from the
// same base.
class RefusedSceneTest : public ContentCheckerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSceneTest, ReportsTheLoaderError) {
  WriteScene(GetParam().behaviours);
  const CheckReport report = Run();
  // At least one, not exactly one: the case only asks that the loader's refusal comes first, and
  // the size check protects the access to problems[0].
  ASSERT_GE(report.problems.size(), 1u);
  EXPECT_TRUE(report.HasErrors());
  const CheckProblem& p = report.problems[0];
  EXPECT_EQ(p.file, "scenes/s.json");
  // Searches the message alone, so a fragment cannot be found by chance in the file name or the
  // node path.
  EXPECT_NE(p.message.find(GetParam().fragment), std::string::npos) << p.Line();
  // The refused scene's missing sprite is not reported: nothing was built to walk.
  EXPECT_EQ(Joined(report).find("missing asset"), std::string::npos) << Joined(report);
}

// Every case also carries an Image with sprites/x, a picture the folder does not have. If the
// checker went on to walk a refused scene, that sprite would add a "missing asset" line and fail
// the last check of the test. Each fragment is the offending name or field, so the message must
// say what was refused and not just that loading failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSceneTest,
    ::testing::Values(
        RefusedCase{"UnknownType",
                    R"({"type": "Imagee", "sprite": "sprites/x"}, {"type": "Image", "sprite": "sprites/x"})",
                    "Imagee"},
        RefusedCase{"UnknownField",
                    R"({"type": "Image", "sprit": "sprites/x"}, {"type": "Image", "sprite": "sprites/x"})",
                    "sprit"},
        RefusedCase{"WrongValueType",
                    R"({"type": "Image", "sprite": 3}, {"type": "Image", "sprite": "sprites/x"})", "sprite"},
        RefusedCase{"UnknownEnumName",
                    R"({"type": "Text", "alignment": "Middle"}, {"type": "Image", "sprite": "sprites/x"})",
                    "Middle"},
        RefusedCase{"UnresolvedReference",
                    R"({"type": "Image", "sprite": "sprites/x"},
                       {"type": "Button", "onClick": [{"target": "@Canvas/Nobody:AudioPlayer", "method": "Play"}]})",
                    "Canvas/Nobody"},
        RefusedCase{"UnresolvedDotPicture",
                    R"({"type": "Image", "sprite": "sprites/x"},
                       {"type": "PtdCanvas", "m_reference": "@Canvas/Nobody/Dot", "m_maxCapacity": 3})",
                    "Canvas/Nobody/Dot"},
        RefusedCase{
            "UnknownGravityField",
            R"({"type": "Image", "sprite": "sprites/x"}, {"type": "PtdGravityable", "m_useOther": true})",
            "m_useOther"},
        RefusedCase{"CallWithoutMethod",
                    R"({"type": "Image", "sprite": "sprites/x"},
                       {"type": "Button", "onClick": [{"target": "@Canvas/Thing:Image"}]})",
                    "Button.onClick[0]: missing \"method\""}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(ContentCheckerTest, MalformedSceneFileIsAnErrorNotACrash) {
  // The JSON breaks off inside the Canvas node. This must end as exactly one error on the scene
  // file, with no further errors caused by the scene being unreadable.
  m_folder.Write("scenes/s.json", R"({"nodes": [{"name": "Canvas", )");
  const CheckReport report = Run();
  ASSERT_EQ(report.ErrorCount(), 1u) << Joined(report);
  EXPECT_EQ(report.problems[0].file, "scenes/s.json");
}

TEST_F(ContentCheckerTest, PrefabsAreCheckedOnTheirOwnWithPathsFromTheirRoot) {
  WriteScene(R"({"type": "Image", "sprite": "sprites/sponge"})");
  // The scene does not refer to this prefab, and it is still counted and checked. Its node path
  // starts at its own root, giving Card/Face, with no scene node in front.
  m_folder.Write("prefabs/ui/card.json",
                 R"({"root": {"name": "Card", "children": [{"name": "Face", "behaviours": [
                       {"type": "Image", "sprite": "sprites/face"}]}]}})");
  const CheckReport report = Run();
  EXPECT_EQ(report.prefabs, 1u);
  EXPECT_EQ(Lines(report), std::vector<std::string>{
                               "prefabs/ui/card.json: Card/Face: Image.sprite: missing asset sprites/face"});
}

TEST_F(ContentCheckerTest, LanguageTablesMustHoldTheSameIds) {
  WriteScene(R"({"type": "Image"})");
  // Replaces the clean German table: txt_bye is now missing from it, and txt_extra is new and
  // missing from English.
  m_folder.Write("locale/locale_de.json", R"({"txt_hello": "Hallo", "txt_extra": "Mehr"})");
  // The number 7 is no text, so txt_bye causes two lines for French: one for the wrong value and
  // one because the id then counts as missing.
  m_folder.Write("locale/locale_fr.json", R"({"txt_hello": "Bonjour", "txt_bye": 7, "txt_extra": "Plus"})");
  m_folder.Write("locale/locale_sv.json", R"(["not", "a", "map"])");
  const CheckReport report = Run();
  const std::vector<std::string> lines = Lines(report);
  // Faults in the shape of a table come first, then the missing ids table by table. The comparison
  // runs both ways: German lacks an id that English has, and English lacks txt_extra. For
  // txt_extra the line names the German table, although the French one has it too.
  const std::vector<std::string> expected = {
      "locale/locale_fr.json: txt_bye: expected a text",
      "locale/locale_sv.json: expected a map of text ids to texts",
      "locale/locale_de.json: missing text id txt_bye (locale/locale_en.json has it)",
      "locale/locale_en.json: missing text id txt_extra (locale/locale_de.json has it)",
      "locale/locale_fr.json: missing text id txt_bye (locale/locale_en.json has it)",
  };
  EXPECT_EQ(lines, expected) << Joined(report);
  // English, German and French are counted. The Swedish file holds a list instead of a map, so it
  // is reported but is not a table.
  EXPECT_EQ(report.languageTables, 3u);
}

TEST_F(ContentCheckerTest, MissingDefaultTableIsOneError) {
  m_folder.Remove("locale/locale_en.json");
  // txt_anything is in no table at all, yet it must not be reported: without the default table
  // every text id would fail, and those lines would bury the real cause.
  WriteScene(R"({"type": "Text"}, {"type": "LocaleText", "m_textId": "txt_anything"})");
  const CheckReport report = Run();
  EXPECT_EQ(Lines(report),
            std::vector<std::string>{
                "locale/locale_en.json: missing: the default language table, which every other "
                "language falls back to"});
}

TEST_F(ContentCheckerTest, BuildOrderEntriesNeedSceneFiles) {
  WriteScene(R"({"type": "Image"})");
  // bath at index 1 has no scene file. s is valid at index 0, so its repeat is reported at index
  // 2, where the second entry stands.
  m_folder.Write("build.json", R"({"scenes": ["s", "bath", "s"]})");
  const CheckReport report = Run();
  EXPECT_EQ(Lines(report), (std::vector<std::string>{
                               "build.json: scenes[1]: scene bath has no file scenes/bath.json",
                               "build.json: scenes[2]: scene s is listed twice",
                           }));
}

// --- events ---------------------------------------------------------------------------------------

TEST_F(ContentCheckerTest, UnpairedEventsAreWarningsOnly) {
  // ev_hop is sent and received, so it stays silent, and empty ids are ignored on both sides.
  // ev_quack is sent from two places without a receiver: one warning at the first place, with the
  // other added as "and 1 more places". ev_sleep and wake are received but not sent; only the line
  // for ev_sleep adds that code might send it.
  WriteScene(R"(
      {"type": "PtdTappable",
       "m_tapData": [{"m_senderId": "duck", "m_eventId": "ev_quack"}, {"m_senderId": "duck", "m_eventId": "ev_quack"},
                     {"m_senderId": "duck", "m_eventId": "ev_hop"}, {"m_senderId": "duck", "m_eventId": ""}],
       "m_activateEvs": [{"m_eventId": "ev_hop", "m_compareEvType": "Match"},
                         {"m_eventId": "ev_sleep", "m_compareEvType": "Match"},
                         {"m_eventId": "wake", "m_compareEvType": "Match"},
                         {"m_eventId": "", "m_compareEvType": "Match"}]})");
  const CheckReport report = Run();
  // Unpaired events must not make the report fail, since some events are sent from code, where the
  // content does not show them.
  EXPECT_FALSE(report.HasErrors()) << Joined(report);
  // Filters without a sender come before senders without a filter, even though m_tapData stands
  // first in the scene.
  const std::vector<std::string> expected = {
      "warning: scenes/s.json: Canvas/Thing: PtdTappable.m_activateEvs[1].m_eventId: event ev_sleep is "
      "received "
      "but nothing sends it (unless a component sends it from code)",
      "warning: scenes/s.json: Canvas/Thing: PtdTappable.m_activateEvs[2].m_eventId: event wake is received "
      "but "
      "nothing sends it",
      "warning: scenes/s.json: Canvas/Thing: PtdTappable.m_tapData[0].m_eventId: event ev_quack is sent but "
      "no "
      "filter receives it (and 1 more places)",
  };
  EXPECT_EQ(Lines(report), expected);
}

TEST_F(ContentCheckerTest, PatternFiltersReceiveSentEvents) {
  // ev_quack_loud begins with ev_quack, so the two pair. With Match in place of StartsWith the ids
  // would differ, and both sides would be reported.
  WriteScene(R"(
      {"type": "PtdTappable", "m_tapData": [{"m_senderId": "duck", "m_eventId": "ev_quack_loud"}],
       "m_activateEvs": [{"m_eventId": "ev_quack", "m_compareEvType": "StartsWith"}]})");
  const CheckReport report = Run();
  // The StartsWith filter receives the event, and as a pattern it is not expected to be sent itself.
  EXPECT_TRUE(report.problems.empty()) << Joined(report);
}

TEST_F(ContentCheckerTest, NumberedRandomEventsPairWithTheFiltersForEachNumber) {
  // The range 1 to 2 stands for the ids ev_dice1 and ev_dice2, one for each text filter. The tap
  // sends ev_roll so that the random number's own filter has a sender too; without it the test
  // would see a warning that has nothing to do with numbering.
  WriteScene(R"({"type": "PtdObject"},
      {"type": "PtdRandomNumber", "m_randomNumberEvs": [{"m_type": "Internal", "m_eventId": "ev_roll",
         "m_onRandomNumberEv": {"m_senderId": "dice", "m_eventId": "ev_dice", "m_minNumber": 1, "m_maxNumber": 2}}]},
      {"type": "PtdTextable", "m_textEvs": [{"m_type": "Internal", "m_eventId": "ev_dice1", "m_text": "1"},
                                           {"m_type": "Internal", "m_eventId": "ev_dice2", "m_text": "2"}]},
      {"type": "PtdTappable", "m_tapData": [{"m_senderId": "dice", "m_eventId": "ev_roll"}]})");
  const CheckReport report = Run();
  // "ev_dice" goes out as ev_dice1 or ev_dice2: both filters have a sender, and it has receivers.
  EXPECT_TRUE(report.problems.empty()) << Joined(report);
}

TEST_F(ContentCheckerTest, EventsPairOnlyWithinOneScene) {
  m_folder.Write("build.json", R"({"scenes": ["s", "t"]})");
  WriteScene(R"({"type": "PtdTappable", "m_tapData": [{"m_senderId": "duck", "m_eventId": "ev_quack"}]})");
  // The second scene receives the very id the first one sends. If events were pooled over all
  // scenes the two would pair and there would be no warnings; kept apart, each scene gives one.
  WriteScene(
      R"({"type": "PtdTappable", "m_activateEvs": [{"m_eventId": "ev_quack", "m_compareEvType": "Match"}]})",
      "scenes/t.json");
  const CheckReport report = Run();
  // Checks the number first because both entries are read below; the problems follow the order of
  // the scenes.
  ASSERT_EQ(report.WarningCount(), 2u) << Joined(report);
  EXPECT_EQ(report.problems[0].file, "scenes/s.json");
  EXPECT_EQ(report.problems[1].file, "scenes/t.json");
}

TEST_F(ContentCheckerTest, SystemPrefabsNamedByTheSceneTakePartInItsEvents) {
  m_folder.Write("build.json", R"({"scenes": ["s", "t"]})");
  // A prefab that only listens: ev_quack gets its sender from one of the scenes, ev_never from
  // none.
  m_folder.Write("prefabs/systems/ears.json",
                 R"({"root": {"name": "Ears", "behaviours": [{"type": "PtdTappable", "m_activateEvs": [
                       {"m_eventId": "ev_quack", "m_compareEvType": "Match"},
                       {"m_eventId": "ev_never", "m_compareEvType": "Match"}]}]}})");
  // s sends what the system listens for; t only carries the system.
  WriteScene(R"({"type": "VantrelEngine", "m_systemTemplates": ["prefabs/systems/ears"]},
                {"type": "PtdTappable", "m_tapData": [{"m_senderId": "duck", "m_eventId": "ev_quack"}]})");
  WriteScene(R"({"type": "VantrelEngine", "m_systemTemplates": ["prefabs/systems/ears"]})", "scenes/t.json");
  const CheckReport report = Run();
  // The system's ev_quack filter is paired in s, so t does not make it a warning; ev_never is paired
  // nowhere and is reported once, at the prefab.
  EXPECT_EQ(Lines(report),
            std::vector<std::string>{
                "warning: prefabs/systems/ears.json: Ears: PtdTappable.m_activateEvs[1].m_eventId: "
                "event ev_never is received but nothing sends it (unless a component sends it from "
                "code)"});
}

}  // namespace

// Task rows and gifts live on the achievement system's prefab, the tasks and gift objects in scenes:
// the checker holds one side against the other.
TEST_F(ContentCheckerTest, TasksAndGiftObjectsMustNameARowAndAGiftOfTheAchievementSystem) {
  // Row ids are compared without regard to case: TXT_HELLO repeats txt_hello, and the task's
  // Txt_Hello finds its row. Text ids are compared exactly, so TXT_HELLO is also missing from the
  // language table. The scene does not name this prefab, so rows and gifts are matched across the
  // whole folder.
  m_folder.Write("prefabs/achievements.json", R"({"root": {"name": "Achievements", "behaviours": [
      {"type": "QuenfoldPtdAchievement",
       "m_data": [{"Id": "txt_hello"}, {"Id": "txt_nothing"}, {"Id": "TXT_HELLO"}],
       "m_gifts": [{"m_id": "gift_a", "m_sprite": "sprites/sponge"}, {"m_id": ""}]}]}})");
  // txt_bye has a text in the language tables but no task row, which shows that the task is
  // checked against the rows and not against the texts. gift_b fails because gift_a is the only
  // gift with an id.
  WriteScene(R"({"type": "PtdObject"},
      {"type": "PtdAchievementTask", "m_shouldAchieveEvs": [
         {"m_type": "Global", "m_eventId": "ev_x", "m_id": "Txt_Hello"},
         {"m_type": "Global", "m_eventId": "ev_x", "m_id": "txt_bye", "m_times": 0}]},
      {"type": "PtdAchievable", "m_giftId": "gift_b"})");
  const CheckReport report = Run();
  // Only errors are compared in full; the report also holds problems of lower severity, such as
  // the one for m_times.
  std::vector<std::string> errors;
  for (const CheckProblem& p : report.problems)
    if (p.severity == CheckSeverity::Error) errors.push_back(p.Line());
  EXPECT_EQ(
      errors,
      (std::vector<std::string>{
          "prefabs/achievements.json: Achievements: QuenfoldPtdAchievement.m_data[2].Id: task row id "
          "TXT_HELLO is used twice",
          "prefabs/achievements.json: Achievements: QuenfoldPtdAchievement.m_gifts[1].m_id: "
          "gift without an id",
          "prefabs/achievements.json: Achievements: QuenfoldPtdAchievement.m_data[1].Id: missing text id "
          "txt_nothing in the default language table",
          "prefabs/achievements.json: Achievements: QuenfoldPtdAchievement.m_data[2].Id: missing text id "
          "TXT_HELLO in the default language table",
          "scenes/s.json: Canvas/Thing: PtdAchievementTask.m_shouldAchieveEvs[1].m_id: "
          "no task row carries the achievement txt_bye: it is never counted",
          "scenes/s.json: Canvas/Thing: PtdAchievable.m_giftId: "
          "no gift gift_b is configured: the object never appears"}))
      << Joined(report);
  // Searched in the joined text because m_times 0 is not an error: the exact error list above does
  // not contain it.
  EXPECT_NE(Joined(report).find("PtdAchievementTask.m_shouldAchieveEvs[1].m_times: below 1"),
            std::string::npos);
}
