/*
 * Checks how SceneLoader turns scene and prefab JSON into nodes, rects and behaviours, how "@"
 * references are bound, and what is reported when a file is wrong. Files go into a ContentFolder
 * first, then Resources lists them, then the loader builds into a World without waking anything.
 * Waking is a separate step, taken by AwakeTree or by App's scene loading, and a journal of calls
 * shows its order. The error cases come from one table run through a single parameterised test,
 * which demands that a failed build leaves the world as it was.
 */
#include "engine/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "content_folder.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "scene_test_types.h"

namespace engine {
namespace {

using enginetest::ContentFolder;
using enginetest::JournalScope;
using enginetest::Mood;
using enginetest::TestMarker;
using enginetest::TestProbe;
using enginetest::TestProbeChild;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Puts the lines into one string, for failure messages and for tests that look for fragments
// anywhere among the errors.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  // Behaviours are created from the type name in the JSON, so the test types have to be registered
  // before a scene can be built. This runs before each test of the fixture, so registering must
  // tolerate being repeated.
  void SetUp() override { enginetest::RegisterSceneTestTypes(); }

  // Resources are made after the files are written (the folder is listed when they are made).
  SceneLoader& Loader() {
    // The first call fixes the file list and later calls return the same loader. A test must
    // therefore write files with new names before it first calls Loader() or Load().
    if (!m_resources) {
      m_resources = std::make_unique<Resources>(m_content.dir(), "");
      m_loader = std::make_unique<SceneLoader>(m_world, *m_resources);
    }
    return *m_loader;
  }

  std::vector<Node*> Load(const std::string& scenePath) {
    std::vector<Node*> roots;
    // A function that returns a value cannot use an ASSERT macro, so a failed build is recorded
    // here and the test goes on with whatever roots it got. Tests that index the result check its
    // size first.
    EXPECT_TRUE(Loader().BuildScene(scenePath, roots)) << Joined(Loader().errors());
    return roots;
  }

  // The order matters: members are destroyed in reverse, so the loader goes before the Resources
  // and the World it was given.
  ContentFolder m_content;
  World m_world;
  std::unique_ptr<Resources> m_resources;
  std::unique_ptr<SceneLoader> m_loader;
};

TEST_F(SceneLoaderTest, BuildsNodesRectsAndBehaviours) {
  m_content.Write("scenes/a.json", R"({ "nodes": [
    { "name": "Canvas", "children": [
      { "name": "Main", "active": false,
        "rect": { "pos": [10, -20.5], "size": [100, 50], "anchorMin": [0, 0.25], "anchorMax": [1, 0.75],
                  "pivot": [0, 1], "scale": [2, 3], "rotation": 45 },
        "behaviours": [ { "type": "TestProbe", "m_id": 7, "m_speed": 2.5, "m_label": "main", "m_flag": true,
                          "m_mood": "Sleepy", "m_offset": [1, 2] },
                        { "type": "TestMarker", "m_value": 3 } ],
        "children": [ { "name": "Leaf", "rect": { "scale": [1, 2, 3], "rotation": [10, 20, 30] },
                        "behaviours": [ { "type": "TestProbe", "m_mood": 1 } ] } ] },
      { "name": "Second" } ] },
    { "name": "Other" } ] })");
  const std::vector<Node*> roots = Load("scenes/a");
  ASSERT_EQ(roots.size(), 2u);
  ASSERT_EQ(m_world.roots().size(), 2u);
  EXPECT_EQ(roots[0]->name(), "Canvas");
  EXPECT_EQ(roots[1]->name(), "Other");
  ASSERT_EQ(roots[0]->ChildCount(), 2u);
  EXPECT_EQ(roots[0]->Child(1)->name(), "Second");

  // A path runs from a root's name down through child names, and inactive nodes such as Main are
  // found too.
  Node* main = m_world.FindPath("Canvas/Main");
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->activeSelf());
  const RectTransform& r = main->rect();
  EXPECT_EQ(r.anchoredPosition, Vec2(10, -20.5f));
  EXPECT_EQ(r.sizeDelta, Vec2(100, 50));
  EXPECT_EQ(r.anchorMin, Vec2(0, 0.25f));
  EXPECT_EQ(r.anchorMax, Vec2(1, 0.75f));
  EXPECT_EQ(r.pivot, Vec2(0, 1));
  EXPECT_EQ(r.localScale, Vec3(2, 3, 1));  // two values keep z
  // A single number for "rotation" is the angle about z, while the leaf's three numbers fill x, y
  // and z.
  EXPECT_EQ(r.localEulerAngles, Vec3(0, 0, 45));
  const RectTransform& leaf = m_world.FindPath("Canvas/Main/Leaf")->rect();
  EXPECT_EQ(leaf.localScale, Vec3(1, 2, 3));
  EXPECT_EQ(leaf.localEulerAngles, Vec3(10, 20, 30));
  EXPECT_EQ(leaf.anchoredPosition, Vec2(0, 0));  // unset keys keep the defaults
  EXPECT_EQ(leaf.anchorMin, Vec2(0.5f, 0.5f));

  // Behaviours are kept in file order, and GetBehaviour picks among them by type.
  ASSERT_EQ(main->behaviours().size(), 2u);
  auto* probe = main->GetBehaviour<TestProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->m_id, 7);
  EXPECT_FLOAT_EQ(probe->m_speed, 2.5f);
  EXPECT_EQ(probe->m_label, "main");
  EXPECT_TRUE(probe->m_flag);
  EXPECT_EQ(probe->m_mood, Mood::Sleepy);  // enum by name
  EXPECT_EQ(probe->m_offset, Vec2(1, 2));
  EXPECT_EQ(main->GetBehaviour<TestMarker>()->m_value, 3);
  EXPECT_EQ(m_world.FindPath("Canvas/Main/Leaf")->GetBehaviour<TestProbe>()->m_mood,
            Mood::Happy);          // by number
  EXPECT_FALSE(probe->IsAwake());  // building awakes nothing
}

// Two instances of one prefab, one plain and one changed. The instance may set name, active state
// and rect itself, and "overrides" reach further in: "node" is a path below the instance's root,
// with the empty path meaning the root, and "type" plus "index" choose a behaviour on that node.
TEST_F(SceneLoaderTest, PrefabInstancesTakeNameRectAndOverrides) {
  m_content.Write("prefabs/toy.json", R"({ "root": { "name": "Toy", "rect": { "size": [50, 60] },
      "behaviours": [ { "type": "TestProbe", "m_id": 1, "m_label": "toy", "m_speed": 4 } ],
      "children": [ { "name": "Face", "active": false, "behaviours": [ { "type": "TestMarker", "m_value": 9 } ] },
                    { "name": "Hat", "behaviours": [ { "type": "TestMarker", "m_value": 1 },
                                                      { "type": "TestMarker", "m_value": 2 } ] } ] } })");
  m_content.Write("scenes/a.json", R"({ "nodes": [
    { "name": "Canvas", "children": [
      { "prefab": "prefabs/toy" },
      { "prefab": "prefabs/toy", "name": "Duck", "active": false, "rect": { "pos": [5, 6] },
        "overrides": [ { "node": "Face", "active": true, "rect": { "pivot": [0, 0] } },
                       { "node": "", "type": "TestProbe", "fields": { "m_id": 2, "m_mood": "Happy" } },
                       { "node": "Hat", "type": "TestMarker", "index": 1, "fields": { "m_value": 20 } } ] } ] } ] })");
  Load("scenes/a");
  Node* plain = m_world.FindPath("Canvas/Toy");
  Node* duck = m_world.FindPath("Canvas/Duck");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(duck, nullptr);

  EXPECT_TRUE(plain->activeSelf());
  EXPECT_FALSE(duck->activeSelf());
  EXPECT_EQ(duck->rect().anchoredPosition, Vec2(5, 6));
  EXPECT_EQ(duck->rect().sizeDelta, Vec2(50, 60));  // rect keys the instance does not set are the prefab's
  // Only Duck's override turns Face on. The plain instance must keep the prefab's inactive state,
  // which shows that an override does not write into the shared prefab.
  EXPECT_FALSE(plain->FindChild("Face")->activeSelf());
  EXPECT_TRUE(duck->FindChild("Face")->activeSelf());
  EXPECT_EQ(duck->FindChild("Face")->rect().pivot, Vec2(0, 0));

  auto* duckProbe = duck->GetBehaviour<TestProbe>();
  EXPECT_EQ(duckProbe->m_id, 2);
  EXPECT_EQ(duckProbe->m_mood, Mood::Happy);
  EXPECT_EQ(duckProbe->m_label, "toy");  // fields the override does not name keep the prefab's values
  EXPECT_FLOAT_EQ(duckProbe->m_speed, 4.0f);
  EXPECT_EQ(plain->GetBehaviour<TestProbe>()->m_id, 1);  // the other instance is untouched

  // Hat has two behaviours of the same type, so the type alone is not enough. Index 1 counts from
  // zero among the TestMarkers and must change the second one, leaving the first at 1.
  std::vector<TestMarker*> hats;
  duck->FindChild("Hat")->GetBehaviours(hats);
  ASSERT_EQ(hats.size(), 2u);
  EXPECT_EQ(hats[0]->m_value, 1);
  EXPECT_EQ(hats[1]->m_value, 20);
}

// The text after "@" is a path from the scene's roots, and ":Type" narrows it to one behaviour
// type. Without a type, the field decides: a node field takes the node, a behaviour field takes
// the first behaviour there that fits it. Some references point to nodes written later in the
// file, so binding has to wait until the nodes exist.
TEST_F(SceneLoaderTest, ReferencesResolveByPathAndType) {
  m_content.Write("scenes/a.json", R"({ "nodes": [
    { "name": "Canvas", "children": [
      { "name": "A", "behaviours": [ { "type": "TestMarker" }, { "type": "TestProbe", "m_label": "a" },
                                     { "type": "TestProbeChild", "m_label": "child" } ] },
      { "name": "B", "behaviours": [
        { "type": "TestProbe", "m_node": "@Canvas/A", "m_other": "@Canvas/A", "m_marker": "@Canvas/A",
          "m_any": "@Canvas/A:TestProbeChild", "m_list": ["@Canvas/A:TestProbeChild", "@Canvas/B", "@Other"] } ] } ] },
    { "name": "Other", "behaviours": [ { "type": "TestProbeChild", "m_other": "@Canvas/B:TestProbe" } ] } ] })");
  Load("scenes/a");
  Node* a = m_world.FindPath("Canvas/A");
  Node* b = m_world.FindPath("Canvas/B");
  Node* other = m_world.FindRoot("Other");
  const auto& aBs = a->behaviours();
  auto* probe = b->GetBehaviour<TestProbe>();
  EXPECT_EQ(probe->m_node.get(), a);
  EXPECT_EQ(probe->m_other.get(), aBs[1].get());  // the first TestProbe on the node
  EXPECT_EQ(probe->m_marker.get(), aBs[0].get());
  EXPECT_EQ(probe->m_any.get(), aBs[2].get());  // the type picks the behaviour
  ASSERT_EQ(probe->m_list.size(), 3u);
  EXPECT_EQ(probe->m_list[0].get(), aBs[2].get());
  EXPECT_EQ(probe->m_list[1].get(), probe);
  // Other holds only a TestProbeChild, so a field for TestProbe accepts a derived type as well.
  EXPECT_EQ(probe->m_list[2].get(), other->GetBehaviour<TestProbe>());
  // B and Other refer to one another, which works because both exist before either reference is
  // bound.
  EXPECT_EQ(other->GetBehaviour<TestProbe>()->m_other.get(), probe);
}

// A loaded reference must not keep its target alive or dangle after it is gone.
TEST_F(SceneLoaderTest, LoadedReferencesReadEmptyOnceTheirTargetIsDestroyed) {
  m_content.Write("scenes/a.json", R"({ "nodes": [
    { "name": "Target", "behaviours": [ { "type": "TestMarker" }, { "type": "TestProbe" } ] },
    { "name": "Holder", "behaviours": [
      { "type": "TestProbe", "m_node": "@Target", "m_marker": "@Target", "m_list": ["@Target", "@Holder"] } ] } ] })");
  Load("scenes/a");
  auto* probe = m_world.FindRoot("Holder")->GetBehaviour<TestProbe>();
  ASSERT_NE(probe->m_node.get(), nullptr);
  ASSERT_NE(probe->m_marker.get(), nullptr);
  m_world.FindRoot("Target")->Destroy();
  // Destroy alone may leave the node in place until the flush, so the references are read after
  // it.
  m_world.FlushDestroyed();
  EXPECT_EQ(probe->m_node.get(), nullptr);
  EXPECT_EQ(probe->m_marker.get(), nullptr);
  // The list keeps its length: the destroyed target leaves an empty slot at its index, and the
  // entry after it still refers to the holder itself.
  ASSERT_EQ(probe->m_list.size(), 2u);
  EXPECT_EQ(probe->m_list[0].get(), nullptr);
  EXPECT_EQ(probe->m_list[1].get(), probe);
}

TEST_F(SceneLoaderTest, PrefabReferencesStayInsideTheirInstance) {
  // Inside a prefab, paths start below its root; "@" is the root itself.
  m_content.Write("prefabs/pair.json", R"({ "root": { "name": "Pair",
      "behaviours": [ { "type": "TestProbe", "m_label": "root", "m_other": "@Left:TestProbe", "m_node": "@",
                        "m_list": ["@Left", "@Right/Deep"] } ],
      "children": [ { "name": "Left", "behaviours": [ { "type": "TestProbe", "m_other": "@" } ] },
                    { "name": "Right", "children": [ { "name": "Deep", "behaviours": [ { "type": "TestProbe" } ] } ] } ] } })");
  // A prefab that holds instances of another: each keeps its own references.
  m_content.Write("prefabs/two_pairs.json", R"({ "root": { "name": "Two", "children": [
      { "prefab": "prefabs/pair", "name": "P1" },
      { "prefab": "prefabs/pair", "name": "P2",
        "overrides": [ { "node": "Left", "type": "TestProbe", "fields": { "m_node": "@P1/Left" } } ] } ] } })");
  // The scene's override reaches through the outer prefab into the nested instance P1. Its
  // "@Target" is looked up among the scene's roots, because the override is written in the scene
  // file, although the field belongs to a prefab's node.
  m_content.Write("scenes/a.json", R"({ "nodes": [
    { "name": "Target", "behaviours": [ { "type": "TestProbe" } ] },
    { "prefab": "prefabs/two_pairs",
      "overrides": [ { "node": "P1", "type": "TestProbe", "fields": { "m_any": "@Target:TestProbe" } } ] } ] })");
  Load("scenes/a");
  // The same checks run on both instances. Had references been bound once for the prefab and then
  // copied, P2 would point at nodes of P1.
  for (const char* pair : {"Two/P1", "Two/P2"}) {
    SCOPED_TRACE(pair);
    Node* root = m_world.FindPath(pair);
    ASSERT_NE(root, nullptr);
    auto* rootProbe = root->GetBehaviour<TestProbe>();
    auto* leftProbe = root->FindPath("Left")->GetBehaviour<TestProbe>();
    EXPECT_EQ(rootProbe->m_other.get(), leftProbe);
    EXPECT_EQ(rootProbe->m_node.get(), root);
    ASSERT_EQ(rootProbe->m_list.size(), 2u);
    EXPECT_EQ(rootProbe->m_list[0].get(), leftProbe);
    EXPECT_EQ(rootProbe->m_list[1].get(), root->FindPath("Right/Deep")->GetBehaviour<TestProbe>());
    EXPECT_EQ(leftProbe->m_other.get(), rootProbe);
  }
  // Overrides refer from the file that writes them.
  EXPECT_EQ(m_world.FindPath("Two/P2/Left")->GetBehaviour<TestProbe>()->m_node.get(),
            m_world.FindPath("Two/P1/Left"));
  EXPECT_EQ(m_world.FindPath("Two/P1")->GetBehaviour<TestProbe>()->m_any.get(),
            m_world.FindRoot("Target")->GetBehaviour<TestProbe>());
  // The override names P1 only, so the sibling instance keeps its field empty.
  EXPECT_EQ(m_world.FindPath("Two/P2")->GetBehaviour<TestProbe>()->m_any.get(), nullptr);
}

TEST_F(SceneLoaderTest, PrefabFilesAreReadOncePerLoader) {
  m_content.Write(
      "prefabs/toy.json",
      R"({ "root": { "name": "Toy", "behaviours": [ { "type": "TestMarker", "m_value": 4 } ] } })");
  m_content.Write(
      "scenes/a.json",
      R"({ "nodes": [ { "prefab": "prefabs/toy" }, { "prefab": "prefabs/toy", "name": "T2" } ] })");
  Load("scenes/a");
  // The file changes on disk; the loader keeps what it parsed.
  m_content.Write("prefabs/toy.json", R"({ "root": { "name": "Changed" } })");
  // The second build still gives a root named Toy with value 4, so the prefab came from the
  // loader's memory and not from the file, which now says Changed and has no behaviours.
  const std::vector<Node*> again = Load("scenes/a");
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0]->name(), "Toy");
  EXPECT_EQ(again[0]->GetBehaviour<TestMarker>()->m_value, 4);
  // A new loader reads the file again.
  SceneLoader fresh(m_world, *m_resources);
  std::vector<Node*> roots;
  ASSERT_TRUE(fresh.BuildScene("scenes/a", roots)) << Joined(fresh.errors());
  EXPECT_EQ(roots[0]->name(), "Changed");
}

TEST_F(SceneLoaderTest, BuildPrefabPutsItUnderTheParentUnawoken) {
  JournalScope journal;
  m_content.Write("prefabs/toy.json",
                  R"({ "root": { "name": "Toy", "behaviours": [ { "type": "TestProbe", "m_node": "@Eye" } ],
                                "children": [ { "name": "Eye" } ] } })");
  // Makes the loader while the prefab file is already on disk, so that the file is in the list.
  Loader();
  Node* parent = m_world.CreateRoot("Parent");
  parent->rect().localScale = Vec3(2, 2, 1);
  Node* toy = Loader().BuildPrefab("prefabs/toy", parent);
  ASSERT_NE(toy, nullptr) << Joined(Loader().errors());
  EXPECT_EQ(toy->parent(), parent);
  EXPECT_EQ(m_world.roots().size(), 1u);
  // The prefab's references are bound by the time BuildPrefab returns, before any behaviour wakes.
  EXPECT_EQ(toy->GetBehaviour<TestProbe>()->m_node.get(), toy->FindChild("Eye"));
  // BuildPrefab only builds. The caller has to wake the result with AwakeTree, which leaves it
  // room to change fields before Awake runs.
  EXPECT_TRUE(journal.journal.calls.empty());
  m_world.AwakeTree(toy);
  EXPECT_THAT(journal.journal.calls, ElementsAre("Toy:Awake"));

  // Without a parent, the prefab becomes another root of the world.
  Node* root = Loader().BuildPrefab("prefabs/toy", nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(m_world.roots().size(), 2u);
  LogCapture log;
  // A missing prefab gives null and an error in the log, and the parent keeps just the one child
  // it had.
  EXPECT_EQ(Loader().BuildPrefab("prefabs/none", parent), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing prefab prefabs/none"));
  EXPECT_EQ(parent->ChildCount(), 1u);
}

// --- the lifecycle of a loaded scene -------------------------------------------------------------

class SceneLifecycleTest : public ::testing::Test {
 protected:
  // App builds its own world, resources and loader, so this fixture only registers the types and
  // supplies the two folders App is configured with.
  void SetUp() override { enginetest::RegisterSceneTestTypes(); }
  ContentFolder m_content;
  ContentFolder m_data{"data"};
};

// Follows one scene through its whole life. The journal receives the behaviours' own calls and the
// sceneLoaded notification in one list, so their order relative to each other can be checked and
// not just their presence.
TEST_F(SceneLifecycleTest, BuildThenResolveThenAwakeThenNotifyThenStartThenUpdate) {
  JournalScope journal;
  // The position in this list is the build index: "menu" is 0 and "play" is 1, the number the
  // notification must carry.
  m_content.Write("build.json", R"({ "scenes": ["menu", "play"] })");
  m_content.Write("scenes/menu.json", R"({ "nodes": [] })");
  m_content.Write("scenes/play.json", R"({ "nodes": [
    { "name": "First", "behaviours": [ { "type": "TestProbe", "m_other": "@Last:TestProbe" } ],
      "children": [ { "name": "Hidden", "active": false, "behaviours": [ { "type": "TestProbe" } ],
                      "children": [ { "name": "UnderHidden", "behaviours": [ { "type": "TestProbe" } ] } ] },
                    { "name": "Child", "behaviours": [ { "type": "TestProbe", "m_label": "1" },
                                                       { "type": "TestProbe", "m_label": "2" } ] } ] },
    { "name": "Last", "behaviours": [ { "type": "TestProbe", "m_other": "@First:TestProbe" } ] } ] })");
  App app(AppConfig{m_content.dir(), "", m_data.dir(), {}}, Backends{});
  std::vector<int> notified;
  const Connection loaded = app.scenes().sceneLoaded().Connect([&](int index) {
    notified.push_back(index);
    enginetest::Record("loaded " + std::to_string(index));
  });
  ASSERT_TRUE(app.scenes().LoadSceneNow("play"));
  EXPECT_THAT(notified, ElementsAre(1));
  EXPECT_EQ(app.scenes().activeBuildIndex(), 1);
  // Nodes are visited depth first, a parent before its children, and behaviours in file order.
  // Hidden is inactive, so neither it nor UnderHidden appears. The notification comes after the
  // last Awake and before the first Start, so a listener finds the whole scene awake but not yet
  // started.
  EXPECT_THAT(journal.journal.calls,
              ElementsAre("First:Awake", "Child#1:Awake", "Child#2:Awake", "Last:Awake", "loaded 1",
                          "First:Start", "Child#1:Start", "Child#2:Start", "Last:Start"));
  // Both ends of a reference between two roots were bound before either woke.
  EXPECT_TRUE(app.world().FindRoot("First")->GetBehaviour<TestProbe>()->otherBoundAtAwake);
  // First refers to Last and Last to First, so at least one of the two would see an empty field if
  // binding were mixed in with waking.
  EXPECT_TRUE(app.world().FindRoot("Last")->GetBehaviour<TestProbe>()->otherBoundAtAwake);

  journal.journal.calls.clear();
  // The Start calls already ran inside LoadSceneNow, so this frame holds updates only.
  app.RunFrame();
  EXPECT_THAT(journal.journal.calls,
              ElementsAre("First:Update", "Child#1:Update", "Child#2:Update", "Last:Update"));

  // The inactive node's behaviours wake when it is activated, with its active children.
  journal.journal.calls.clear();
  app.world().FindPath("First/Hidden")->SetActive(true);
  // Awake runs inside SetActive itself, without waiting for a frame. UnderHidden was active on its
  // own but held back by its parent, so it wakes along with it.
  EXPECT_THAT(journal.journal.calls, ElementsAre("Hidden:Awake", "UnderHidden:Awake"));
  journal.journal.calls.clear();
  app.RunFrame();
  // The newly woken behaviours start before any Update of the frame, even before that of First,
  // which stands earlier in the tree. They then take their place in tree order: after First and
  // before Child.
  EXPECT_THAT(journal.journal.calls,
              ElementsAre("Hidden:Start", "UnderHidden:Start", "First:Update", "Hidden:Update",
                          "UnderHidden:Update", "Child#1:Update", "Child#2:Update", "Last:Update"));
}

// --- errors: nothing is built, and the message names the file, the node and the field ------------

struct ErrorCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::map<std::string, std::string> files;  // relative file -> text; the scene is scenes/s.json
  // The fragments must all occur in the same line. This ties file, node and problem together,
  // which matching them across several lines would not.
  std::vector<std::string> expected;         // fragments of one error line
  SceneLoaderLimits limits = {};
};

// Builds the table of broken inputs. Each entry is meant to break one rule, and the ones about
// limits lower a single limit so that a tiny scene is enough to pass it.
std::vector<ErrorCase> ErrorCases() {
  // Wraps a list of nodes in the scene object, so that the entries show just the faulty part.
  // Entries about the outer object write the whole file themselves.
  auto scene = [](const std::string& nodes) { return std::string(R"({ "nodes": [ )") + nodes + " ] }"; };
  // Nodes A, B, C and D are nested four deep, one more than allowed. The message names A/B/C, the
  // deepest node still within the limit.
  SceneLoaderLimits shallow;
  shallow.maxNodeDepth = 3;
  // The wrapper and the long node name together pass 64 bytes, so the file is refused for its size
  // although its JSON is sound.
  SceneLoaderLimits tiny;
  tiny.maxFileBytes = 64;
  // One instance of the prefab has three nodes, P and its two children, which just fits. The
  // second instance goes over, so nodes are counted across the whole scene and include those that
  // come from prefabs.
  SceneLoaderLimits few;
  few.maxNodes = 3;
  // Counts brackets and not nodes. The scene object and its "nodes" array take two levels, A, B
  // and C with their "children" arrays take six more, and the object for D is the ninth, one over
  // the limit of 8.
  SceneLoaderLimits jsonShallow;
  jsonShallow.maxJsonDepth = 8;
  // A line generally reads file, node path, then type and field or key, then the problem. For a
  // fault inside a prefab, the file is the prefab's and the path starts at the prefab's root, as
  // in "P/Q", and the line also says where the instance stands in the scene. An instance without a
  // name of its own goes by the last part of the prefab path, as in "B/a" for prefabs/a. A
  // reference to a node that exists but lacks the wanted type counts as unresolved.
  return {
      {"UnknownType",
       {{"scenes/s.json",
         scene(
             R"({ "name": "Canvas", "children": [ { "name": "Main", "behaviours": [ { "type": "Nope" } ] } ] })")}},
       {"scenes/s.json: Canvas/Main: unknown behaviour type Nope"}},
      {"UnknownField",
       {{"scenes/s.json",
         scene(R"({ "name": "A", "behaviours": [ { "type": "TestProbe", "m_idd": 1 } ] })")}},
       {"scenes/s.json: A: TestProbe", "unknown field m_idd"}},
      {"WrongValueType",
       {{"scenes/s.json",
         scene(R"({ "name": "A", "behaviours": [ { "type": "TestProbe", "m_label": 3 } ] })")}},
       {"scenes/s.json: A: TestProbe.m_label: expected a string"}},
      {"UnknownEnumName",
       {{"scenes/s.json",
         scene(R"({ "name": "A", "behaviours": [ { "type": "TestProbe", "m_mood": "Grumpy" } ] })")}},
       {"scenes/s.json: A: TestProbe.m_mood: unknown value \"Grumpy\""}},
      {"UnresolvedReference",
       {{"scenes/s.json",
         scene(R"({ "name": "Canvas", "children": [ { "name": "Main", "children": [ { "name": "Sponge",
           "behaviours": [ { "type": "TestProbe", "m_node": "@Canvas/Nope" } ] } ] } ] })")}},
       {"scenes/s.json: Canvas/Main/Sponge: TestProbe.m_node: unresolved reference @Canvas/Nope"}},
      {"ReferenceToMissingType",
       {{"scenes/s.json",
         scene(R"({ "name": "A", "behaviours": [ { "type": "TestProbe", "m_marker": "@A" } ] })")}},
       {"scenes/s.json: A: TestProbe.m_marker: unresolved reference @A"}},
      {"ReferenceInAListToUnknownType",
       {{"scenes/s.json",
         scene(
             R"({ "name": "A", "behaviours": [ { "type": "TestProbe", "m_list": ["@A", "@A:Typo"] } ] })")}},
       {"scenes/s.json: A: TestProbe.m_list[1]: unresolved reference @A:Typo", "unknown type Typo"}},
      {"ReferenceOutOfAPrefab",
       {{"prefabs/p.json",
         R"({ "root": { "name": "P", "children": [ { "name": "Q", "behaviours": [ { "type": "TestProbe", "m_node": "@Outside" } ] } ] } })"},
        {"scenes/s.json",
         scene(
             R"({ "name": "Outside" }, { "name": "Holder", "children": [ { "prefab": "prefabs/p", "name": "Inst" } ] })")}},
       {"prefabs/p.json: P/Q: TestProbe.m_node: unresolved reference @Outside", "Holder/Inst",
        "scenes/s.json"}},
      {"MissingPrefab",
       {{"scenes/s.json",
         scene(R"({ "name": "Canvas", "children": [ { "prefab": "prefabs/gone", "name": "Thing" } ] })")}},
       {"scenes/s.json: Canvas/Thing: missing prefab prefabs/gone"}},
      {"PrefabRecursion",
       {{"prefabs/a.json", R"({ "root": { "name": "A", "children": [ { "prefab": "prefabs/b" } ] } })"},
        {"prefabs/b.json", R"({ "root": { "name": "B", "children": [ { "prefab": "prefabs/a" } ] } })"},
        {"scenes/s.json", scene(R"({ "prefab": "prefabs/a" })")}},
       {"prefabs/b.json: B/a: prefab recursion: prefabs/a -> prefabs/b -> prefabs/a"}},
      {"MalformedScene", {{"scenes/s.json", R"({ "nodes": [ { "name": "A" )"}}, {"scenes/s.json: ", "JSON"}},
      {"MalformedPrefab",
       {{"prefabs/p.json", R"({ "root": { "name": "P" })"},
        {"scenes/s.json", scene(R"({ "name": "X", "children": [ { "prefab": "prefabs/p" } ] })")}},
       {"prefabs/p.json: ", "JSON", "X/p"}},
      {"PrefabWithoutRoot",
       {{"prefabs/p.json", R"({ "nodes": [] })"}, {"scenes/s.json", scene(R"({ "prefab": "prefabs/p" })")}},
       {"prefabs/p.json: ", "\"root\""}},
      {"NotASceneObject", {{"scenes/s.json", R"([1, 2])"}}, {"scenes/s.json: expected a scene object"}},
      {"UnknownNodeKey",
       {{"scenes/s.json", scene(R"({ "name": "A", "behaviors": [] })")}},
       {"scenes/s.json: A: unknown key \"behaviors\""}},
      {"BadRect",
       {{"scenes/s.json", scene(R"({ "name": "A", "rect": { "pos": [1] } })")}},
       {"scenes/s.json: A: rect.pos: expected [x, y]"}},
      {"UnknownRectKey",
       {{"scenes/s.json", scene(R"({ "name": "A", "rect": { "position": [1, 2] } })")}},
       {"scenes/s.json: A: rect: unknown key \"position\""}},
      {"BadActive",
       {{"scenes/s.json", scene(R"({ "name": "A", "active": "yes" })")}},
       {"scenes/s.json: A: active: expected true or false"}},
      {"OverrideOfMissingNode",
       {{"prefabs/p.json", R"({ "root": { "name": "P" } })"},
        {"scenes/s.json",
         scene(R"({ "prefab": "prefabs/p", "overrides": [ { "node": "Nope", "active": false } ] })")}},
       {"scenes/s.json: P: override: no node \"Nope\""}},
      {"OverrideOfMissingBehaviour",
       {{"prefabs/p.json", R"({ "root": { "name": "P", "behaviours": [ { "type": "TestMarker" } ] } })"},
        {"scenes/s.json",
         scene(
             R"({ "prefab": "prefabs/p", "overrides": [ { "node": "", "type": "TestMarker", "index": 1, "fields": {} } ] })")}},
       {"scenes/s.json: P: override: no behaviour TestMarker[1]"}},
      {"OverrideWithUnknownField",
       {{"prefabs/p.json", R"({ "root": { "name": "P", "behaviours": [ { "type": "TestMarker" } ] } })"},
        {"scenes/s.json",
         scene(
             R"({ "prefab": "prefabs/p", "overrides": [ { "type": "TestMarker", "fields": { "m_valu": 1 } } ] })")}},
       {"scenes/s.json: P: TestMarker", "unknown field m_valu"}},
      {"OverrideTwice",
       {{"prefabs/p.json", R"({ "root": { "name": "P", "behaviours": [ { "type": "TestMarker" } ] } })"},
        {"scenes/s.json",
         scene(
             R"({ "prefab": "prefabs/p", "overrides": [ { "type": "TestMarker", "fields": {} }, { "type": "TestMarker", "fields": {} } ] })")}},
       {"scenes/s.json: P: override: TestMarker[0] is overridden twice"}},
      {"UnresolvedReferenceInOverride",
       {{"prefabs/p.json", R"({ "root": { "name": "P", "behaviours": [ { "type": "TestProbe" } ] } })"},
        {"scenes/s.json",
         scene(
             R"({ "name": "Holder", "children": [ { "prefab": "prefabs/p", "overrides": [ { "type": "TestProbe", "fields": { "m_node": "@Nowhere" } } ] } ] })")}},
       {"scenes/s.json: Holder/P: TestProbe.m_node: unresolved reference @Nowhere"}},
      {"TooDeep",
       {{"scenes/s.json",
         scene(
             R"({ "name": "A", "children": [ { "name": "B", "children": [ { "name": "C", "children": [ { "name": "D" } ] } ] } ] })")}},
       {"scenes/s.json: A/B/C: nodes nested deeper than 3 levels"},
       shallow},
      {"JsonTooDeep",
       {{"scenes/s.json",
         scene(
             R"({ "name": "A", "children": [ { "name": "B", "children": [ { "name": "C", "children": [ { "name": "D" } ] } ] } ] })")}},
       {"scenes/s.json: JSON nesting is deeper than 8"},
       jsonShallow},
      {"FileTooLarge",
       {{"scenes/s.json", scene(R"({ "name": "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" })")}},
       {"scenes/s.json: JSON document is too large"},
       tiny},
      {"TooManyNodes",
       {{"prefabs/p.json",
         R"({ "root": { "name": "P", "children": [ { "name": "1" }, { "name": "2" } ] } })"},
        {"scenes/s.json", scene(R"({ "prefab": "prefabs/p" }, { "prefab": "prefabs/p" })")}},
       {"more than 3 nodes", "scenes/s.json"},
       few},
  };
}

class SceneLoaderErrorTest : public ::testing::TestWithParam<ErrorCase> {
 protected:
  void SetUp() override { enginetest::RegisterSceneTestTypes(); }
};

TEST_P(SceneLoaderErrorTest, RefusesTheWholeSceneAndNamesTheCulprit) {
  const ErrorCase& c = GetParam();
  ContentFolder content;
  // The files must be on disk before Resources is made below, or the scene would be reported as
  // missing and not as broken.
  for (const auto& [file, text] : c.files) content.Write(file, text);
  World world;
  // Something has to be in the world beforehand, or an implementation that clears the world on
  // failure would pass as well.
  Node* existing = world.CreateRoot("Existing");
  existing->AddBehaviour<TestProbe>();  // awoken at once (not building)
  // Opened after the behaviour above has woken, so its Awake is not in the journal and any entry
  // found later comes from the failed build.
  JournalScope journal;
  Resources resources(content.dir(), "");
  SceneLoader loader(world, resources);
  // Set before the build, since the limits apply while files are read and nodes are made. Entries
  // without limits of their own pass the defaults.
  loader.SetLimits(c.limits);
  std::vector<Node*> roots;
  EXPECT_FALSE(loader.BuildScene("scenes/s", roots));
  // A failed build hands out no roots. The caller must not be left holding nodes that have been
  // taken back.
  EXPECT_TRUE(roots.empty());
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots()[0].get(), existing);
  EXPECT_EQ(existing->ChildCount(), 0u);
  // Behaviours made before the fault was met never woke, so dropping them must not call OnDestroy
  // either.
  EXPECT_TRUE(journal.journal.calls.empty()) << Joined(journal.journal.calls);  // no Awake, no OnDestroy

  ASSERT_FALSE(loader.errors().empty());
  // Looks for one line that holds every fragment. Other lines are allowed, because a single fault
  // can lead to more than one message.
  bool found = false;
  for (const std::string& e : loader.errors()) {
    bool all = true;
    for (const std::string& fragment : c.expected) all = all && e.find(fragment) != std::string::npos;
    found = found || all;
  }
  EXPECT_TRUE(found) << "wanted every one of the fragments in one line; got:\n" << Joined(loader.errors());
}

// Names each test after its table entry, so a failure can be found and run again by name instead
// of by index.
INSTANTIATE_TEST_SUITE_P(Cases, SceneLoaderErrorTest, ::testing::ValuesIn(ErrorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, EveryErrorOfAFileIsListed) {
  // Four faults of different kinds: an unknown type, a wrong value, a reference to nothing and a
  // bad rect. The loader must go on after the first one and still check references, so that the
  // author of a scene can mend the file in one pass.
  m_content.Write("scenes/a.json", R"({ "nodes": [
    { "name": "A", "behaviours": [ { "type": "Nope" }, { "type": "TestProbe", "m_id": "x", "m_node": "@Gone" } ] },
    { "name": "B", "rect": { "size": "big" } } ] })");
  std::vector<Node*> roots;
  EXPECT_FALSE(Loader().BuildScene("scenes/a", roots));
  const std::string all = Joined(Loader().errors());
  EXPECT_THAT(all, HasSubstr("A: unknown behaviour type Nope"));
  EXPECT_THAT(all, HasSubstr("A: TestProbe.m_id: expected an integer"));
  EXPECT_THAT(all, HasSubstr("A: TestProbe.m_node: unresolved reference @Gone"));
  EXPECT_THAT(all, HasSubstr("B: rect.size"));
  // Going on after an error serves the report only; the nodes made along the way are still
  // discarded.
  EXPECT_TRUE(m_world.roots().empty());
}

TEST_F(SceneLoaderTest, MissingSceneFileIsAnError) {
  std::vector<Node*> roots;
  EXPECT_FALSE(Loader().BuildScene("scenes/none", roots));
  // Exactly one error: without a file there is nothing further to complain about, and the line
  // names the path that was asked for.
  ASSERT_EQ(Loader().errors().size(), 1u);
  EXPECT_THAT(Loader().errors()[0], HasSubstr("scenes/none"));
}

// --- copies of loaded nodes ------------------------------------------------------------------------

TEST_F(SceneLoaderTest, InstantiatingALoadedSubtreeRemapsInnerReferences) {
  JournalScope journal;
  m_content.Write("scenes/a.json", R"({ "nodes": [
    { "name": "Outside", "behaviours": [ { "type": "TestMarker", "m_value": 5 } ] },
    { "name": "Template", "active": false,
      "behaviours": [ { "type": "TestProbe", "m_label": "t", "m_id": 3, "m_node": "@Template/Part",
                        "m_other": "@Template/Part:TestProbe", "m_marker": "@Outside",
                        "m_list": ["@Template", "@Template/Part"] } ],
      "children": [ { "name": "Part", "behaviours": [ { "type": "TestProbe", "m_other": "@Template" } ] } ] },
    { "name": "Holder" } ] })");
  Load("scenes/a");
  Node* original = m_world.FindRoot("Template");
  // The copy is made from live nodes and not from the JSON, so its references start from pointers
  // already bound in the original. Those that point into the copied subtree must move to the
  // matching node or behaviour of the copy.
  Node* copy = m_world.Instantiate(*original, m_world.FindRoot("Holder"));
  ASSERT_NE(copy, nullptr);
  // Template is inactive and so is its copy, which is why no Awake is recorded until SetActive
  // below.
  EXPECT_FALSE(copy->activeSelf());
  Node* part = copy->FindChild("Part");
  ASSERT_NE(part, nullptr);
  auto* probe = copy->GetBehaviour<TestProbe>();
  EXPECT_EQ(probe->m_id, 3);
  EXPECT_EQ(probe->m_node.get(), part);
  EXPECT_EQ(probe->m_other.get(), part->GetBehaviour<TestProbe>());
  EXPECT_EQ(probe->m_marker.get(), m_world.FindRoot("Outside")->GetBehaviour<TestMarker>());  // outside: kept
  ASSERT_EQ(probe->m_list.size(), 2u);
  // "@Template" in a list of behaviours was bound to the original's own probe, so in the copy it
  // must become the copy's probe. A reference from a behaviour to itself is remapped like any
  // other.
  EXPECT_EQ(probe->m_list[0].get(), probe);
  EXPECT_EQ(probe->m_list[1].get(), part->GetBehaviour<TestProbe>());
  // References are remapped in both directions: from the root down to Part, and from Part back up.
  EXPECT_EQ(part->GetBehaviour<TestProbe>()->m_other.get(), probe);
  // The original is untouched, and the copy wakes like a new node when it is activated.
  EXPECT_EQ(original->GetBehaviour<TestProbe>()->m_node.get(), original->FindChild("Part"));
  EXPECT_TRUE(journal.journal.calls.empty());
  copy->SetActive(true);
  // The copy keeps the name and label of the original, hence "Template#t". Two entries and no more
  // show that the original, still inactive, did not wake with it.
  EXPECT_THAT(journal.journal.calls, ElementsAre("Template#t:Awake", "Part:Awake"));
}

}  // namespace
}  // namespace engine
