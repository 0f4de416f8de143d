// The world: lifecycle order, deferred destroy and teardown, weak handles, the update lists,
// scenes and persistence, messages, the fixed step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"

using namespace eng;

namespace {
struct Recorder : Component {
  std::vector<std::string>* out;
  std::string name;
  Recorder(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
  void onCreate() override { out->push_back(name + ":create"); }
  void onEnable() override { out->push_back(name + ":enable"); }
  void onDisable() override { out->push_back(name + ":disable"); }
  void start() override { out->push_back(name + ":start"); }
  void update(float) override { out->push_back(name + ":update"); }
  void onDestroy() override { out->push_back(name + ":destroy"); }
};
struct FixedCounter : Component {
  int steps = 0;
  void fixedUpdate(float) override { ++steps; }
};
}  // namespace

TEST(World, LifecycleRunsCreateEnableStartUpdateThenDisableDestroy) {
  std::vector<std::string> log;  // outlives the world, which still calls the recorder on the way out
  World w;
  auto& o = w.createObject("o");
  o.addComponent<Recorder>(&log, "r");
  w.frame(1 / 60.f);
  w.destroy(&o);
  EXPECT_EQ(log.size(), 4u);
  w.frame(1 / 60.f);  // an object on its way out gets no more updates
  EXPECT_EQ((std::vector<std::string>{"r:create", "r:enable", "r:start", "r:update", "r:disable", "r:destroy"}), log);
}

TEST(World, InactiveObjectStartsOnlyWhenActivated) {
  std::vector<std::string> log;
  World w;
  auto& o = w.createObject("popup");
  o.setActive(false);
  o.addComponent<Recorder>(&log, "p");
  w.frame(1 / 60.f);
  EXPECT_EQ((std::vector<std::string>{"p:create"}), log);
  o.setActive(true);
  w.frame(1 / 60.f);
  EXPECT_EQ((std::vector<std::string>{"p:create", "p:enable", "p:start", "p:update"}), log);
}

TEST(World, ParentDeactivationDisablesChildren) {
  std::vector<std::string> log;
  World w;
  auto& parent = w.createObject("parent");
  auto& child = w.createObject("child", &parent.transform());
  child.addComponent<Recorder>(&log, "c");
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(log.back(), "c:disable");
}

TEST(World, WeakHandlesReadEmptyAfterDestroyAtFrameEnd) {
  World w;
  auto& o = w.createObject("obstacle");
  auto* c = o.addComponent<FixedCounter>();
  Ref<GameObject> ro(&o);
  Ref<FixedCounter> rc(c);
  w.destroy(&o);
  EXPECT_TRUE(ro);  // destroy is deferred to the end of the frame
  EXPECT_TRUE(ro->destroying());
  w.frame(1 / 60.f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_EQ(ro.get(), nullptr);
}

TEST(World, DestroyTakesChildrenToo) {
  World w;
  auto& ring = w.createObject("ring");
  auto& piece = w.createObject("piece", &ring.transform());
  Ref<GameObject> rp(&piece);
  w.destroy(&ring);
  w.flushDestroyed();
  EXPECT_FALSE(rp);
  EXPECT_EQ(w.objectCount(), 0u);
}

TEST(World, SceneLoadKeepsPersistentObjectsAndDropsTheRest) {
  World w;
  int builds = 0;
  w.registerScene("Level", [&](World& world) {
    ++builds;
    world.createObject("Ring");
  });
  ASSERT_TRUE(w.loadSceneNow("Level"));
  auto& global = w.createObject("Global");
  w.dontDestroyOnLoad(global);
  auto& child = w.createObject("Under", &global.transform());
  Ref<GameObject> rg(&global), rc(&child);
  Ref<GameObject> ring(w.find("Ring"));
  ASSERT_TRUE(ring);

  w.loadScene("Level");
  EXPECT_EQ(builds, 1);  // happens at the end of the frame
  w.frame(1 / 60.f);
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(rg);
  EXPECT_TRUE(rc);
  EXPECT_FALSE(ring);
  EXPECT_NE(w.find("Ring"), nullptr);
  EXPECT_EQ(w.activeScene(), "Level");
}

TEST(World, UnknownSceneIsLoggedAndIgnored) {
  World w;
  log::startCapture();
  w.loadScene("Nowhere");
  EXPECT_TRUE(log::capturedContains("no scene named \"Nowhere\""));
  log::stopCapture();
  log::clearCapture();
}

TEST(World, FixedStepRunsAtSixtyHertzAndStopsAtTimeScaleZero) {
  World w;
  auto& o = w.createObject("o");
  auto* f = o.addComponent<FixedCounter>();
  for (int i = 0; i < 60; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(f->steps, 59);  // the first frame starts the component; steps follow
  w.time().timeScale = 0;
  for (int i = 0; i < 60; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(f->steps, 59);
  w.time().timeScale = 1;
  for (int i = 0; i < 30; ++i) w.frame(1 / 30.f);
  EXPECT_EQ(f->steps, 119);
}

TEST(World, MessagesReachNamedObjectsAndUnknownOnesAreDropped) {
  World w;
  auto& ad = w.createObject("AdsObject");
  auto* c = ad.addComponent<FixedCounter>();
  std::string got;
  c->addMessageHandler("GetBouns", [&](const std::string& t) { got = t; });
  log::startCapture();
  w.sendMessage("AdsObject", "GetBouns", "2.46");
  w.sendMessage("AdsObject", "Nope", "1");
  w.sendMessage("Ghost", "GetBouns", "1");
  w.frame(1 / 60.f);
  EXPECT_EQ(got, "2.46");
  EXPECT_TRUE(log::capturedContains("unknown method AdsObject.Nope"));
  EXPECT_TRUE(log::capturedContains("unknown object \"Ghost\""));
  log::stopCapture();
  log::clearCapture();
}

// Message slots are reused from one frame to the next: order, texts of any length and messages
// sent while others are delivered must come through whole.
TEST(World, QueuedMessagesKeepOrderAndWholeTextsAcrossFrames) {
  World w;
  auto* c = w.createObject("Sink").addComponent<FixedCounter>();
  std::vector<std::string> got;
  c->addMessageHandler("Take", [&](const std::string& t) { got.push_back(t); });
  c->addMessageHandler("Echo", [&](const std::string& t) { w.sendMessage("Sink", "Take", t + "!"); });
  std::vector<std::string> sent;
  for (int i = 0; i < 20; ++i) sent.push_back("m" + std::to_string(i));
  sent.push_back(std::string(100, 'x'));
  for (const std::string& t : sent) w.sendMessage("Sink", "Take", t);
  w.frame(1 / 60.f);
  EXPECT_EQ(got, sent);
  got.clear();
  w.sendMessage("Sink", "Take", "a");
  w.sendMessage("Sink", "Echo", "b");
  w.sendMessage("Sink", "Take", "");
  w.frame(1 / 60.f);
  EXPECT_EQ(got, (std::vector<std::string>{"a", ""})) << "a reused slot keeps nothing of its last text";
  w.frame(1 / 60.f);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "", "b!"})) << "sent during delivery: the next frame";
  w.frame(1 / 60.f);
  EXPECT_EQ(got.size(), 3u);
}

TEST(World, InstantiatesRegisteredTemplates) {
  World w;
  w.registerPrefab("Coin", [](World& world, Transform* parent) {
    auto& o = world.createObject("Coin", parent);
    o.setTag("Coins");
    return &o;
  });
  auto& anchor = w.createObject("anchor");
  GameObject* coin = w.instantiate("Coin", &anchor.transform());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->tag(), "Coins");
  EXPECT_EQ(coin->transform().parent(), &anchor.transform());
  EXPECT_EQ(w.instantiate("Missing"), nullptr);
}

namespace {
// Writes its name into a shared order at each update and fixed step.
struct Ticker : Component {
  std::string* order;
  char name;
  Ticker(std::string* o, char n) : order(o), name(n) {}
  void update(float) override { *order += name; }
  void fixedUpdate(float) override { *order += static_cast<char>(name - 'a' + 'A'); }
};
}  // namespace

// Updates run in creation order whenever each component joined: woken late, switched off and
// on again, or out of its updates for a while.
TEST(World, UpdatesKeepCreationOrderAsComponentsComeAndGo) {
  World w;
  std::string order;
  auto& hidden = w.createObject("hidden");
  hidden.setActive(false);
  auto* a = w.createObject("a").addComponent<Ticker>(&order, 'a');
  auto* b = hidden.addComponent<Ticker>(&order, 'b');
  auto* c = w.createObject("c").addComponent<Ticker>(&order, 'c');
  auto frame = [&] {
    order.clear();
    w.frame(1 / 60.f);
    return order;
  };
  EXPECT_EQ(frame(), "ac");  // the first frame starts them: no fixed step yet
  EXPECT_EQ(frame(), "ACac");
  hidden.setActive(true);
  EXPECT_EQ(frame(), "ACabc") << "b starts before its first update; its first fixed step is the next frame's";
  EXPECT_EQ(frame(), "ABCabc");
  a->setEnabled(false);
  EXPECT_EQ(frame(), "BCbc");
  a->setEnabled(true);
  EXPECT_EQ(frame(), "ABCabc") << "back in its old place";
  c->setUpdating(false);
  EXPECT_EQ(frame(), "ABab");
  EXPECT_TRUE(c->isActiveAndEnabled()) << "out of its updates, not disabled";
  c->setUpdating(true);
  EXPECT_EQ(frame(), "ABCabc");
  // Off and on again before its turn in a frame: it keeps its update of that frame.
  struct Toggler : Component {
    Component* other;
    explicit Toggler(Component* o) : other(o) {}
    void update(float) override {
      other->setEnabled(false);
      other->setEnabled(true);
    }
  };
  hidden.addComponent<Toggler>(c);
  frame();
  EXPECT_EQ(frame(), "ABCabc");
  b->setUpdating(false);
  hidden.setActive(false);
  b->setUpdating(true);  // inactive: still nothing to run
  EXPECT_EQ(frame(), "ACac");
}

// Every way a component goes tells it onDisable (when it was enabled and active) and then
// onDestroy, once each.
TEST(World, EveryWayOfGoingTearsComponentsDownAlike) {
  struct Case {
    const char* name;
    bool active;
    void (*go)(World&, GameObject& parent, GameObject& o, Component& c);
  } cases[] = {
      {"the component destroyed", true, [](World& w, GameObject&, GameObject&, Component& c) { w.destroy(&c); }},
      {"its object destroyed", true, [](World& w, GameObject&, GameObject& o, Component&) { w.destroy(&o); }},
      {"its parent destroyed", true, [](World& w, GameObject& p, GameObject&, Component&) { w.destroy(&p); }},
      {"everything destroyed", true, [](World& w, GameObject&, GameObject&, Component&) { w.destroyAll(); }},
      {"an inactive component destroyed", false,
       [](World& w, GameObject&, GameObject&, Component& c) { w.destroy(&c); }},
      {"an inactive object destroyed", false, [](World& w, GameObject&, GameObject& o, Component&) { w.destroy(&o); }},
  };
  for (const auto& k : cases) {
    std::vector<std::string> log;
    World w;
    auto& parent = w.createObject("parent");
    auto& o = w.createObject("o", &parent.transform());
    auto* r = o.addComponent<Recorder>(&log, "r");
    w.frame(1 / 60.f);
    if (!k.active) o.setActive(false);
    log.clear();
    k.go(w, parent, o, *r);
    w.flushDestroyed();
    const std::vector<std::string> want =
        k.active ? std::vector<std::string>{"r:disable", "r:destroy"} : std::vector<std::string>{"r:destroy"};
    EXPECT_EQ(log, want) << k.name;
    log.clear();
    w.frame(1 / 60.f);
    w.destroyAll();
    EXPECT_TRUE(log.empty()) << k.name << ": told twice";
  }
}

namespace {
struct PauseListener : Component {
  std::vector<bool> heard;
  void onApplicationPause(bool paused) override { heard.push_back(paused); }
};
}  // namespace

// Each holder lets go of its own pause only; components hear the pause begin and end once.
TEST(World, ThePauseLastsWhileAnyHolderHoldsIt) {
  using H = PauseHolder;
  struct Step {
    H who;
    bool held;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool paused;
    std::vector<bool> heard;
  } cases[] = {
      {"an ad closing while the window has no focus", {{H::Focus, true}, {H::Ad, true}, {H::Ad, false}}, true, {true}},
      {"the focus coming back while an ad plays", {{H::Ad, true}, {H::Focus, true}, {H::Focus, false}}, true, {true}},
      {"a hidden page shown while an ad plays", {{H::Ad, true}, {H::Page, true}, {H::Page, false}}, true, {true}},
      {"every holder letting go",
       {{H::Ad, true}, {H::Focus, true}, {H::Page, true}, {H::Focus, false}, {H::Page, false}, {H::Ad, false}},
       false,
       {true, false}},
      {"a hold taken twice and let go once",
       {{H::Focus, true}, {H::Focus, true}, {H::Focus, false}},
       false,
       {true, false}},
      {"letting go of a hold never taken", {{H::Ad, false}}, false, {}},
  };
  for (const Case& c : cases) {
    World w;
    auto* listener = w.createObject("L").addComponent<PauseListener>();
    w.frame(1 / 60.f);
    for (const Step& s : c.steps) w.holdPause(s.who, s.held);
    const double gameBefore = w.time().time;
    w.frame(1 / 60.f);
    EXPECT_EQ(w.time().applicationPaused, c.paused) << c.name;
    EXPECT_EQ(w.time().time == gameBefore, c.paused) << c.name << ": game time stands still only while paused";
    EXPECT_EQ(listener->heard, c.heard) << c.name;
  }
}

namespace {
struct Physics : System {};
struct Tweens : System {};
struct Unused : System {};
}  // namespace

// Each system is found by its type, the latest of a type standing for it; a type never added
// finds none.
TEST(World, SystemsAreFoundByTheirType) {
  World world;
  Physics& physics = world.addSystem(std::make_unique<Physics>());
  Tweens& tweens = world.addSystem(std::make_unique<Tweens>());
  EXPECT_EQ(world.system<Physics>(), &physics);
  EXPECT_EQ(world.system<Tweens>(), &tweens);
  EXPECT_EQ(world.system<Unused>(), nullptr);
  Physics& second = world.addSystem(std::make_unique<Physics>());
  EXPECT_EQ(world.system<Physics>(), &second);
  EXPECT_EQ(world.system<Tweens>(), &tweens);
}

namespace {
// Records its start, then switches on the objects it was given.
struct Starter : Component {
  std::vector<std::string>* out = nullptr;
  std::string name;
  std::vector<GameObject*> wakes;
  void start() override {
    out->push_back(name);
    for (GameObject* o : wakes) o->setActive(true);
  }
};
Starter& AddStarter(World& w, std::vector<std::string>& log, const std::string& name, bool active) {
  GameObject& o = w.createObject(name);
  o.setActive(active);
  auto* s = o.addComponent<Starter>();
  s->out = &log;
  s->name = name;
  return *s;
}
}  // namespace

// Components start in the order they were made, whatever order they were woken in; one woken by
// a start later in that order starts in the same pass, one earlier waits for the next frame.
TEST(World, StartsFollowCreationOrderWhateverTheOrderOfWaking) {
  std::vector<std::string> log;
  World w;
  Starter& early = AddStarter(w, log, "early", false);
  Starter& a = AddStarter(w, log, "a", true);
  Starter& b = AddStarter(w, log, "b", false);
  AddStarter(w, log, "c", true);
  Starter& d = AddStarter(w, log, "d", false);
  Starter& late = AddStarter(w, log, "late", false);
  d.gameObject().setActive(true);  // woken out of order: d before b
  b.gameObject().setActive(true);
  a.wakes = {&early.gameObject(), &late.gameObject()};
  w.frame(1 / 60.f);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "late"}), log);
  w.frame(1 / 60.f);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "late", "early"}), log);

  // Woken in order, the one a start wakes still comes before those made after it.
  std::vector<std::string> inOrder;
  World v;
  Starter& first = AddStarter(v, inOrder, "first", true);
  Starter& between = AddStarter(v, inOrder, "between", false);
  AddStarter(v, inOrder, "last", true);
  first.wakes = {&between.gameObject()};
  v.frame(1 / 60.f);
  EXPECT_EQ((std::vector<std::string>{"first", "between", "last"}), inOrder);
}
