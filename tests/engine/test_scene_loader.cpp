// Scenes and templates from JSON: objects, components, children, references resolved before Awake,
// template instances, Instantiate, and bad input that is logged and survived.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine_fixture.h"

namespace fourteen {
namespace {

using testing_engine::EngineTest;
using testing_engine::ScopedDataDir;
using testing_engine::TempDir;
using Json = nlohmann::ordered_json;

// A component that is referred to; counts its Awake and sees whether the whole scene exists by then.
class Marker : public Component {
  public:
    // Counted rather than flagged, so that a test can tell one Awake from a repeated one.
    int awakened = 0;
    bool lastExisted = false;
    void Awake() override {
        ++awakened;
        // "Last" is the final root in kScene, so finding it from an earlier object's Awake shows
        // that the later objects were already made. In a scene without an object of that name this
        // stays false.
        lastExisted = static_cast<bool>(World::Current().Find("Last"));
    }
};

// A component with scene-set fields of every kind; remembers what its references were at Awake.
class Linker : public Component {
  public:
    Obj target;
    Ref<Marker> marker;
    std::vector<Obj> list;
    const Template* tmpl = nullptr;
    // The defaults from here to `at` differ from what kScene sets (7 against 3, 0.5 against 1.5,
    // "none" against a text), so a field that was not read shows up. BadFieldTest also expects
    // them to survive bad input.
    int number = 7;
    float speed = 0.5f;
    std::string label = "none";
    Color tint{0.1f, 0.2f, 0.3f, 1};
    bool flag = false;
    // A z of 1 makes the two-number form visible: [4, 5] must give (4, 5, 0), not (4, 5, 1).
    Vec3 at{1, 1, 1};
    // Copies taken in Awake. The live fields would look right to a test even if they had been
    // resolved after it, so the order can be checked only from these.
    Obj targetAtAwake;
    bool markerAtAwake = false;
    // The keys equal the field names. A key that is absent or holds the wrong type leaves the
    // field at its initialiser, which is why the results of Get need no check here.
    void Load(const SceneFields& f) override {
        f.Get("target", target);
        f.Get("marker", marker);
        f.Get("list", list);
        f.Get("tmpl", tmpl);
        f.Get("number", number);
        f.Get("speed", speed);
        f.Get("label", label);
        f.Get("tint", tint);
        f.Get("flag", flag);
        f.Get("at", at);
    }
    void Awake() override {
        targetAtAwake = target;
        markerAtAwake = static_cast<bool>(marker);
    }
};

// Root's Linker refers to objects by path, by bare name and forward in the file, and to an
// inactive one. "Last" has to stay the final root, or Marker's check in Awake proves less. The
// tint has three numbers and `at` has two on purpose, to cover the short forms.
const char* const kScene = R"({
  "name": "Test",
  "objects": [
    {"name": "Root", "tag": "Top", "position": [1, 2, 3], "scale": [2, 2, 1], "rotation": [0, 0, 45],
     "components": [{"type": "Linker", "target": "Root/Mid/Leaf", "marker": "Leaf",
                     "list": ["Other", "Root/Mid", "Last"],
                     "tmpl": "Thing", "number": 3, "speed": 1.5, "label": "Четыре", "tint": [1, 0.5, 0],
                     "flag": true, "at": [4, 5]}],
     "children": [{"name": "Mid", "children": [{"name": "Leaf", "components": [{"type": "Marker"}]}]}]},
    {"name": "Other", "active": false, "components": [{"type": "Marker"}]},
    {"template": "Thing", "name": "T1", "position": [5, 0, 0]},
    {"name": "Canvas", "ui": true, "children": [
      {"name": "Button",
       "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "pivot": [0, 1], "size": [0, 40]}}]},
    {"name": "Last", "components": [{"type": "Marker"}]}
  ]})";

// A template whose own reference must resolve to the part of the same instance.
const char* const kThing = R"({
  "name": "Thing", "tag": "Tmpl", "position": [9, 9, 0],
  "components": [{"type": "Marker"}],
  "children": [{"name": "Part", "components": [{"type": "Linker", "target": "Part"}]}]})";

class SceneLoaderTest : public EngineTest {
  protected:
    // Types and files must be in place before a test loads a scene. LoadScene(7) reads 7.json by
    // its number, while "Seven" inside it is the scene's own name. Loop names itself as its
    // template, for the case that must stop at a depth limit.
    SceneLoaderTest() {
        RegisterComponent<Marker>("Marker");
        RegisterComponent<Linker>("Linker");
        data.Write("scenes/test.json", kScene);
        data.Write("scenes/7.json", R"({"name": "Seven", "objects": [{"name": "S"}]})");
        data.Write("templates/Thing.json", kThing);
        data.Write("templates/Loop.json", R"({"template": "Loop"})");
    }
    // Null means either that no such object was found or that it lacks the component, so tests
    // assert on the result before using it where either could happen.
    template <class T>
    T* Comp(const std::string& name) {
        Obj o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Builds a scene from text, as a scene file would; returns its error text.
    std::string Load(const std::string& text) {
        // With exceptions turned off by the last argument, text that does not parse becomes a
        // discarded value instead of a throw.
        Json j = Json::parse(text, nullptr, false);
        return LoadSceneJson(j).error;
    }
    // Takes either level, because the tests that use it ask whether the problem was reported, not
    // how severe it was held to be.
    bool LoggedAny(const std::string& part) const {
        return Logged(Log::Level::Warning, part) || Logged(Log::Level::Error, part);
    }
    // Must stay above dataDir: members are built in order of declaration and dataDir needs this
    // path. They are destroyed in reverse, so dataDir goes first, while the folder is still there.
    TempDir data;
    ScopedDataDir dataDir{data.path()};
};

TEST_F(SceneLoaderTest, BuildsObjectsWithTheirTransformsTagsComponentsAndChildren) {
    // This test has run no frame yet, so the scene is loaded within the call and can be checked at
    // once. After a frame the load would be put off, as the test of loading by number shows.
    engine.LoadSceneNamed("test");
    EXPECT_EQ(engine.LastSceneError(), "");
    EXPECT_EQ(engine.ActiveSceneName(), "Test");
    Obj root = Find("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag, "Top");
    EXPECT_EQ(root->localPosition, Vec3(1, 2, 3));
    EXPECT_EQ(root->localScale, Vec3(2, 2, 1));
    EXPECT_EQ(root->localEulerAngles, Vec3(0, 0, 45));
    EXPECT_TRUE(root->FindChild("Mid/Leaf"));
    // Root, Other, T1, Canvas and Last. Mid, Leaf, Part and Button are children and do not count,
    // while the inactive Other does.
    EXPECT_EQ(world().Roots().size(), 5u);

    auto* link = root->GetComponent<Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->number, 3);
    EXPECT_FLOAT_EQ(link->speed, 1.5f);
    EXPECT_EQ(link->label, "Четыре");
    // Three numbers give an opaque colour: the fourth, alpha, comes out as 1.
    EXPECT_EQ(link->tint, Color(1, 0.5f, 0, 1));
    EXPECT_TRUE(link->flag);
    EXPECT_EQ(link->at, Vec3(4, 5, 0));
    ASSERT_NE(link->tmpl, nullptr);
    EXPECT_EQ(link->tmpl->name, "Thing");

    // The checks sit inside a callback that would pass unnoticed if no object matched, so the flag
    // proves that "Other" was met.
    bool otherFound = false;
    world().ForEachObject([&](GameObject& g) {
        if (g.name != "Other") return;
        otherFound = true;
        EXPECT_FALSE(g.ActiveSelf());
        EXPECT_EQ(g.GetComponent<Marker>()->awakened, 0) << "an inactive object is not awake";
    });
    EXPECT_TRUE(otherFound);

    Obj button = Find("Button");
    ASSERT_TRUE(button && button->IsUI()) << "children of a UI object are UI objects";
    EXPECT_EQ(button->Rect().pivot, Vec2(0, 1));
    EXPECT_EQ(button->Rect().SizeDelta(), Vec2(0, 40));
}

TEST_F(SceneLoaderTest, ReferencesByPathAndByNameAreResolvedBeforeAnyAwake) {
    engine.LoadSceneNamed("test");
    auto* link = Comp<Linker>("Root");
    ASSERT_NE(link, nullptr);
    // Looked up by walking down from Root, so the expected object does not come from the reference
    // under test.
    Obj leaf = Find("Root")->FindChild("Mid/Leaf");
    EXPECT_EQ(link->targetAtAwake, leaf);
    EXPECT_TRUE(link->markerAtAwake);
    // A reference to a component is written as the name of its object: "Leaf" resolves to the
    // Marker that sits on Leaf.
    EXPECT_EQ(link->marker.get(), leaf->GetComponent<Marker>());
    ASSERT_EQ(link->list.size(), 3u);
    EXPECT_TRUE(link->list[0]) << "inactive objects can be referred to";
    EXPECT_EQ(link->list[0]->name, "Other");
    EXPECT_EQ(link->list[1], Find("Root")->FindChild("Mid"));
    EXPECT_EQ(link->list[2], Find("Last")) << "a reference may point forward in the file";
    EXPECT_TRUE(Comp<Marker>("Leaf")->lastExisted) << "every object exists before the first Awake";
    EXPECT_EQ(Comp<Marker>("Leaf")->awakened, 1);
}

TEST_F(SceneLoaderTest, ATemplateInstanceLaysItsOwnKeysOverTheTemplate) {
    engine.LoadSceneNamed("test");
    Obj t1 = Find("T1");
    ASSERT_TRUE(t1);
    EXPECT_EQ(t1->tag, "Tmpl");
    // The instance's position replaces the template's (9, 9, 0) as a whole, while the tag, which
    // the scene entry does not give, comes from the template.
    EXPECT_EQ(t1->localPosition, Vec3(5, 0, 0));
    Obj part = t1->FindChild("Part");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetComponent<Linker>()->target, part);
    // The instance's own name has replaced the template's, and Root's `tmpl` reference to the
    // template makes no object of it.
    EXPECT_FALSE(Find("Thing"));
}

TEST_F(SceneLoaderTest, InstantiatePlacesATemplateAtAWorldPositionAndRotationUnderAParent) {
    Obj holder = Make("Holder");
    holder->localPosition = {10, 0, 0};
    holder->localScale = {2, 2, 1};
    // The position is a world one. Under a holder at x = 10 with scale 2, world (3, 4) means local
    // (-3.5, 2); taken as local it would end up at world (16, 8). The holder is not rotated, so
    // the angle reads the same locally.
    Obj a = Instantiate("Thing", {3, 4, 0}, {0, 0, 30}, holder);
    // Puts a second "Part" into the world beside the first, so a search by name across the whole
    // world would link one of the two instances to the wrong part.
    Obj b = Instantiate("Thing");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Parent(), holder);
    EXPECT_EQ(a->WorldPosition(), Vec3(3, 4, 0));
    EXPECT_EQ(a->localEulerAngles, Vec3(0, 0, 30));
    EXPECT_EQ(a->GetComponent<Marker>()->awakened, 1);
    // Each instance's reference resolves inside that instance.
    EXPECT_EQ(a->FindChild("Part")->GetComponent<Linker>()->target, a->FindChild("Part"));
    EXPECT_EQ(b->FindChild("Part")->GetComponent<Linker>()->target, b->FindChild("Part"));
    EXPECT_FALSE(Instantiate("NoSuchTemplate"));
}

TEST_F(SceneLoaderTest, ScenesLoadByNumberAndDuringAFrameAtItsEndKeepingPersistentObjects) {
    engine.LoadScene(7);
    EXPECT_EQ(engine.ActiveSceneIndex(), 7);
    EXPECT_EQ(engine.ActiveSceneName(), "Seven");
    Obj kept = Make("Kept");
    world().DontDestroyOnLoad(kept);
    // Once a frame has run, a load request waits for the end of the next one. LoadScene(7) above
    // came before it and took effect at once.
    Frames(1);
    engine.LoadSceneNamed("test");
    EXPECT_TRUE(Find("S")) << "loaded at the end of the frame, not at once";
    Frames(1);
    EXPECT_FALSE(Find("S"));
    EXPECT_TRUE(Find("Root"));
    // The handle turns false when its object is destroyed, so this shows that Kept outlived the
    // change that removed S.
    EXPECT_TRUE(kept);
    EXPECT_EQ(engine.ActiveSceneName(), "Test");
}

TEST_F(SceneLoaderTest, AnUnknownComponentTypeIsReportedAndTheRestIsBuilt) {
    const std::string error =
        Load(R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}, {"type": "Marker"}]}]})");
    EXPECT_NE(error.find("NoSuchThing"), std::string::npos) << error;
    EXPECT_TRUE(Logged(Log::Level::Error, "NoSuchThing"));
    ASSERT_NE(Comp<Marker>("A"), nullptr);
    EXPECT_EQ(Comp<Marker>("A")->awakened, 1);
}

// Holds bare pointers, so the texts must outlive the test run: literals do, and a built text needs
// a static string. The name becomes part of the test's name and must be unique, made of letters,
// digits or underscores.
struct BadCase {
    const char* name;
    const char* scene;   // scene text
    const char* logged;  // part of the warning or error
};

// gtest finds this by argument lookup. Without it a failure would print the struct's raw bytes,
// which are mere addresses.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneTest, IsLoggedAndSurvived) {
    const BadCase c = GetParam();
    data.Write("scenes/bad.json", c.scene);
    EXPECT_NO_THROW(engine.LoadSceneNamed("bad"));
    EXPECT_TRUE(LoggedAny(c.logged)) << "nothing logged with '" << c.logged << "'";
    // Frames run on what was left of the scene, since a half-built object might fail only when it
    // is updated.
    EXPECT_NO_THROW(Frames(2));
}

// An object tree 20,000 levels deep: it would overflow the stack of any recursive walk.
std::string DeepScene() {
    // Two levels would give {"objects":[{"children":[{"children":[]}]}]}. The brackets balance, so
    // the text is refused for its depth and not for its syntax.
    std::string s = R"({"objects":[)";
    for (int i = 0; i < 20000; ++i) s += R"({"children":[)";
    for (int i = 0; i < 20000; ++i) s += "]}";
    return s + "]}";
}
// Kept at namespace scope because its case stores c_str(); a temporary string would leave that
// pointer dangling.
const std::string kDeepScene = DeepScene();

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadSceneTest,
    ::testing::Values(
        BadCase{"NotJson", "{ \"objects\": [", "not valid JSON"},
        BadCase{"NestedTwentyThousandDeep", kDeepScene.c_str(), "nested deeper than"},
        BadCase{"ObjectsNotAList", R"({"objects": 5})", "list of objects"},
        BadCase{"ObjectNotAnObject", R"({"objects": [5, {"name": "A"}]})", "must be a JSON object"},
        BadCase{"ComponentsNotAList", R"({"objects": [{"name": "A", "components": {"type": "Marker"}}]})",
                "components must be a list"},
        BadCase{"ComponentNotAnObject", R"({"objects": [{"name": "A", "components": [5]}]})",
                "must be a JSON object"},
        BadCase{"ComponentTypeNotAText", R"({"objects": [{"name": "A", "components": [{"type": 5}]}]})",
                "unknown component type"},
        BadCase{"ChildrenNotAList", R"({"objects": [{"name": "A", "children": {"name": "B"}}]})",
                "children must be a list"},
        BadCase{"UnknownTemplate", R"({"objects": [{"template": "Nope"}]})", "unknown template 'Nope'"},
        BadCase{"TemplateOfItself", R"({"objects": [{"template": "Loop"}]})", "too deep"},
        BadCase{"UnknownReference",
                R"({"objects": [{"name": "A", "components": [{"type": "Linker", "target": "Nobody"}]}]})",
                "unknown object 'Nobody'"},
        BadCase{"ReferenceNotAText",
                R"({"objects": [{"name": "A", "components": [{"type": "Linker", "target": 5}]}]})",
                "'target'"},
        BadCase{"ListNotAList",
                R"({"objects": [{"name": "A", "components": [{"type": "Linker", "list": "A"}]}]})", "'list'"},
        BadCase{"PositionNotAVector", R"({"objects": [{"name": "A", "position": "here"}]})", "'position'"},
        BadCase{"RectFieldShort", R"({"objects": [{"name": "A", "rect": {"anchorMin": [0]}}]})",
                "'anchorMin'"},
        BadCase{"RectNotAnObject", R"({"objects": [{"name": "A", "rect": 5}]})", "'rect'"},
        BadCase{"NameNotAText", R"({"objects": [{"name": 5}]})", "'name'"},
        BadCase{"ActiveNotAFlag", R"({"objects": [{"name": "A", "active": "no"}]})", "'active'"},
        BadCase{"SpriteNotAName",
                R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": 5}]}]})",
                "'sprite'"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

struct FieldCase {
    const char* name;
    // Pasted in after "type" and a comma, so it must hold at least one member and no braces of its
    // own.
    const char* fields;  // the Linker's fields as JSON members
    const char* logged;
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class BadFieldTest : public SceneLoaderTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(BadFieldTest, AFieldOfTheWrongTypeIsLoggedAndKeepsItsValue) {
    const FieldCase c = GetParam();
    Load(std::string(R"({"objects": [{"name": "A", "components": [{"type": "Linker", )") + c.fields +
         "}]}]}");
    EXPECT_TRUE(LoggedAny(c.logged)) << "nothing logged with '" << c.logged << "'";
    auto* link = Comp<Linker>("A");
    ASSERT_NE(link, nullptr);
    // Supplies the expected values, so a changed default in Linker needs no change here.
    const Linker fresh;
    EXPECT_EQ(link->number, fresh.number);
    EXPECT_EQ(link->speed, fresh.speed);
    EXPECT_EQ(link->label, fresh.label);
    EXPECT_EQ(link->tint, fresh.tint);
    EXPECT_EQ(link->flag, fresh.flag);
    EXPECT_EQ(link->at, fresh.at);
}

// The values would show if they were converted: true would turn 7 into 1, and a flag of 1 would
// turn false into true. A list is taken whole or not at all: [1, "x", 0] must leave even the red
// at 0.1.
INSTANTIATE_TEST_SUITE_P(Fields, BadFieldTest,
                         ::testing::Values(FieldCase{"IntAsText", R"("number": "seven")", "'number'"},
                                           FieldCase{"IntOutOfRange", R"("number": 1e30)", "'number'"},
                                           FieldCase{"IntAsFlag", R"("number": true)", "'number'"},
                                           FieldCase{"FloatAsList", R"("speed": [1])", "'speed'"},
                                           FieldCase{"TextAsNumber", R"("label": 5)", "'label'"},
                                           FieldCase{"ColourWithAText", R"("tint": [1, "x", 0])", "'tint'"},
                                           FieldCase{"ColourTooLong", R"("tint": [1, 1, 1, 1, 1])", "'tint'"},
                                           FieldCase{"FlagAsNumber", R"("flag": 1)", "'flag'"},
                                           FieldCase{"VectorTooShort", R"("at": [1])", "'at'"}),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace fourteen
