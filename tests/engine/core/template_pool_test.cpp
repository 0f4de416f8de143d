// Template pools: instances made ahead, handed out by instantiate, handed back by destroy, and
// the state a reused instance comes back in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/life_token.h"

using namespace eng;

namespace {
// Records its hooks and carries state a use changes, put back by onReuse.
struct Part : Component {
  std::vector<std::string>* log;
  std::string name;
  int hits = 0;
  Part(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void onCreate() override { log->push_back(name + ":create"); }
  void onEnable() override { log->push_back(name + ":enable"); }
  void onDisable() override { log->push_back(name + ":disable"); }
  void start() override { log->push_back(name + ":start"); }
  void onDestroy() override { log->push_back(name + ":destroy"); }
  void onReuse() override {
    log->push_back(name + ":reuse");
    hits = 0;
  }
};

class Pools : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Crate": a root with a part and a child "Lid" with a part of its own, placed locally.
    w.registerPrefab(
        "Crate",
        [this](World& world, Transform* parent) {
          GameObject& o = world.createObject("Crate", parent);
          o.setTag("Box");
          o.setLayer(3);
          o.transform().setLocalPosition({1, 2, 3});
          GameObject& lid = world.createObject("Lid", &o.transform());
          lid.transform().setLocalScale({2, 2, 2});
          lid.addComponent<Part>(&log, "lid");
          o.addComponent<Part>(&log, "crate");
          return &o;
        },
        [this](GameObject&) { log.push_back("reset"); });
  }
  static Part* PartOf(GameObject& o) { return o.getComponent<Part>(); }
  GameObject* Lid(GameObject& crate) { return &crate.transform().child(0)->gameObject(); }

  std::vector<std::string> log;  // outlives the world, which still calls the parts on the way out
  World w;
};

TEST_F(Pools, FilledInstancesWaitAsleepUntilHandedOut) {
  ASSERT_EQ(w.fillPool("Crate", 2), 2u);
  EXPECT_EQ(w.poolWaiting("Crate"), 2u);
  EXPECT_EQ(w.find("Crate"), nullptr);  // waiting ones are inactive
  EXPECT_EQ((std::vector<std::string>{"lid:create", "crate:create", "lid:create", "crate:create"}), log);
  log.clear();

  GameObject& parent = w.createObject("shelf");
  const std::size_t objects = w.objectCount();
  GameObject* c = w.instantiate("Crate", &parent.transform());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->pooled());
  EXPECT_EQ(c->transform().parent(), &parent.transform());
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_EQ(w.objectCount(), objects);  // nothing built
  EXPECT_EQ(w.poolWaiting("Crate"), 1u);
  w.frame(1 / 60.f);
  // First use: woken as when built, no reuse hooks.
  EXPECT_EQ((std::vector<std::string>{"crate:enable", "lid:enable", "lid:start", "crate:start"}), log);
}

TEST_F(Pools, DestroyHandsTheInstanceBackAtTheEndOfTheFrameAsBuilt) {
  w.fillPool("Crate", 1);
  GameObject& parent = w.createObject("shelf");
  GameObject* c = w.instantiate("Crate", &parent.transform());
  w.frame(1 / 60.f);
  // A use moves, hides, retags and disables things, and holds handles to them.
  c->transform().setLocalPosition({9, 9, 9});
  c->transform().setLocalEulerAngles({0, 90, 0});
  c->setTag("Moved");
  c->setLayer(7);
  Lid(*c)->setActive(false);
  Lid(*c)->transform().setLocalScale({5, 5, 5});
  PartOf(*c)->setEnabled(false);
  PartOf(*c)->setUpdating(false);
  PartOf(*c)->hits = 4;
  Ref<GameObject> old = c;
  Ref<Part> oldPart = PartOf(*c);
  int ran = 0;
  w.scheduler().after(
      0.1f, [&] { ++ran; }, c);
  log.clear();

  w.destroy(c);
  EXPECT_TRUE(c->destroying());
  EXPECT_TRUE(old);  // still there until the frame ends, like a destroy
  w.frame(1 / 60.f);
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldPart);
  EXPECT_EQ(w.poolWaiting("Crate"), 1u);
  EXPECT_FALSE(c->destroying());
  EXPECT_NE(c->transform().parent(), &parent.transform());
  EXPECT_TRUE(parent.transform().children().empty());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(log.empty());  // the crate's part was disabled and the lid hidden: none to tell
  for (int i = 0; i < 10; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(ran, 0);  // its task went with it

  GameObject* again = w.instantiate("Crate", &parent.transform());
  ASSERT_EQ(again, c);
  EXPECT_EQ(again->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(again->transform().localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(again->tag(), "Box");
  EXPECT_EQ(again->layer(), 3);
  EXPECT_TRUE(Lid(*again)->activeSelf());
  EXPECT_EQ(Lid(*again)->transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_TRUE(PartOf(*again)->enabled());
  EXPECT_TRUE(PartOf(*again)->updating());
  EXPECT_EQ(PartOf(*again)->hits, 0);
  EXPECT_FALSE(old);  // a handle to the last use does not come back with the new one
  w.frame(1 / 60.f);
  // Reuse hooks in creation order, then the template's reset, then wake and start again.
  EXPECT_EQ((std::vector<std::string>{"lid:reuse", "crate:reuse", "reset", "crate:enable", "lid:enable", "lid:start",
                                      "crate:start"}),
            log);
}

TEST_F(Pools, DestroyingAParentSendsItsPooledChildrenBackBeforeItGoes) {
  w.fillPool("Crate", 2);
  GameObject& ring = w.createObject("ring");
  GameObject* a = w.instantiate("Crate", &ring.transform());
  GameObject* b = w.instantiate("Crate", &ring.transform());
  w.frame(1 / 60.f);
  Ref<GameObject> ringRef = &ring;
  w.destroy(&ring);
  w.frame(1 / 60.f);
  EXPECT_FALSE(ringRef);
  EXPECT_EQ(w.poolWaiting("Crate"), 2u);
  EXPECT_EQ(a->transform().parent(), b->transform().parent());  // both in the pool's holder
  EXPECT_NE(a->transform().parent(), nullptr);
  EXPECT_FALSE(a->destroying());
}

TEST_F(Pools, ATreeThatChangedIsFreedInsteadOfPooled) {
  struct Extra : Component {};
  w.fillPool("Crate", 3);
  const std::size_t base = w.objectCount();
  // A child destroyed on its own, a child added, a component added: each instance is freed.
  GameObject* lost = w.instantiate("Crate");
  w.destroy(Lid(*lost));
  w.frame(1 / 60.f);
  w.destroy(lost);
  GameObject* grown = w.instantiate("Crate");
  w.createObject("sticker", &grown->transform());
  w.destroy(grown);
  GameObject* added = w.instantiate("Crate");
  added->addComponent<Extra>();
  w.destroy(added);
  w.frame(1 / 60.f);
  EXPECT_EQ(w.poolSize("Crate"), 0u);
  EXPECT_EQ(w.poolWaiting("Crate"), 0u);
  EXPECT_EQ(w.objectCount(), base - 6);  // three crates of two objects each
  // The same frame: the lid goes on its own and then the crate.
  w.fillPool("Crate", 1);
  GameObject* c = w.instantiate("Crate");
  w.destroy(Lid(*c));
  w.destroy(c);
  w.frame(1 / 60.f);
  EXPECT_EQ(w.poolSize("Crate"), 0u);
}

TEST_F(Pools, ARunDryPoolGrowsAndKeepsWhatItBuilt) {
  w.fillPool("Crate", 1);
  GameObject* a = w.instantiate("Crate");
  GameObject* b = w.instantiate("Crate");  // none waits: built, and pooled too
  EXPECT_TRUE(b->pooled());
  EXPECT_EQ(w.poolSize("Crate"), 2u);
  w.destroy(a);
  w.destroy(b);
  w.frame(1 / 60.f);
  EXPECT_EQ(w.poolWaiting("Crate"), 2u);
  // A template never filled is not pooled.
  w.registerPrefab("Plain", [](World& world, Transform* parent) { return &world.createObject("Plain", parent); });
  GameObject* p = w.instantiate("Plain");
  EXPECT_FALSE(p->pooled());
}

TEST_F(Pools, HandingOutAndBackMakesNoObjectsNorTokens) {
  w.fillPool("Crate", 4);
  GameObject& ring = w.createObject("ring");
  w.frame(1 / 60.f);
  const std::size_t objects = w.objectCount();
  reserveLifeTokens(64);
  const std::size_t spare = spareLifeTokens();
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 4; ++i) w.instantiate("Crate", &ring.transform());
    w.frame(1 / 60.f);
    for (Transform* t : TransformList(ring.transform().children())) w.destroy(&t->gameObject());
    w.frame(1 / 60.f);
  }
  EXPECT_EQ(w.objectCount(), objects);
  EXPECT_EQ(w.poolSize("Crate"), 4u);
  // Tokens of every use went back to the free list once no handle held them.
  EXPECT_EQ(spareLifeTokens(), spare);
}

TEST_F(Pools, SceneLoadsFreeEveryPoolWithWhatIsInUse) {
  w.registerScene("Empty", [](World&) {});
  w.fillPool("Crate", 2);
  GameObject* inUse = w.instantiate("Crate");
  Ref<GameObject> inUseRef = inUse;
  w.frame(1 / 60.f);
  ASSERT_TRUE(w.loadSceneNow("Empty"));
  EXPECT_FALSE(inUseRef);
  EXPECT_EQ(w.poolSize("Crate"), 0u);
  EXPECT_EQ(w.objectCount(), 0u);
  // The next scene fills anew; instances it destroys at its end are freed, not kept.
  w.fillPool("Crate", 1);
  GameObject* c = w.instantiate("Crate");
  w.destroy(c);
  w.frame(1 / 60.f);
  EXPECT_EQ(w.poolWaiting("Crate"), 1u);
  ASSERT_TRUE(w.loadSceneNow("Empty"));
  EXPECT_EQ(w.objectCount(), 0u);
  // A template filled in an earlier scene is not pooled in this one until filled again.
  GameObject* plain = w.instantiate("Crate");
  EXPECT_FALSE(plain->pooled());
}

TEST_F(Pools, AKeptPoolTakesItsInstancesInUseThroughASceneLoad) {
  w.registerScene("Empty", [](World&) {});
  w.keepPoolAcrossScenes("Crate");
  w.fillPool("Crate", 1);
  GameObject& shelf = w.createObject("shelf");
  GameObject* onShelf = w.instantiate("Crate", &shelf.transform());
  GameObject* loose = w.instantiate("Crate");  // none waits: built, and pooled
  w.frame(1 / 60.f);
  onShelf->transform().setLocalPosition({9, 9, 9});
  Lid(*onShelf)->setActive(false);
  PartOf(*loose)->hits = 3;
  Ref<GameObject> oldShelf = onShelf, oldLoose = loose;
  Ref<Part> oldPart = PartOf(*loose);
  log.clear();

  ASSERT_TRUE(w.loadSceneNow("Empty"));
  EXPECT_FALSE(oldShelf);
  EXPECT_FALSE(oldLoose);
  EXPECT_FALSE(oldPart);
  EXPECT_EQ(w.poolSize("Crate"), 2u);
  EXPECT_EQ(w.poolWaiting("Crate"), 2u);
  EXPECT_EQ(w.objectCount(), 5u) << "two crates of two objects and their holder; the shelf went";
  EXPECT_EQ(w.find("Crate"), nullptr);
  // Told as a destroy would tell them; the hidden lid had nothing to hear.
  std::sort(log.begin(), log.end());
  EXPECT_EQ((std::vector<std::string>{"crate:disable", "crate:disable", "lid:disable"}), log);
  log.clear();

  // The next scene takes them up as built, without filling the pool again.
  GameObject* a = w.instantiate("Crate");
  GameObject* b = w.instantiate("Crate");
  ASSERT_TRUE(a == onShelf || a == loose);
  ASSERT_TRUE(b == onShelf || b == loose);
  EXPECT_NE(a, b);
  EXPECT_EQ(onShelf->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(Lid(*onShelf)->activeSelf());
  EXPECT_EQ(PartOf(*loose)->hits, 0);
  EXPECT_EQ(w.objectCount(), 5u);
  w.frame(1 / 60.f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "crate:reuse"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "crate:start"), 2);

  // An instance of a pool not kept, hung on a kept one, is freed with its scene; the kept one
  // still goes back whole.
  w.registerPrefab("Sticker", [](World& world, Transform* parent) { return &world.createObject("Sticker", parent); });
  w.fillPool("Sticker", 2);
  GameObject* sticker = w.instantiate("Sticker", &Lid(*a)->transform());
  ASSERT_TRUE(sticker->pooled());
  ASSERT_TRUE(w.loadSceneNow("Empty"));
  EXPECT_EQ(w.poolSize("Sticker"), 0u);
  EXPECT_EQ(w.poolWaiting("Crate"), 2u);
  EXPECT_TRUE(Lid(*a)->transform().children().empty());
  EXPECT_EQ(w.objectCount(), 5u);
  // A crate that lost its lid cannot go back: it is freed.
  GameObject* broken = w.instantiate("Crate");
  w.destroy(Lid(*broken));
  w.frame(1 / 60.f);
  ASSERT_TRUE(w.loadSceneNow("Empty"));
  EXPECT_EQ(w.poolSize("Crate"), 1u);
  EXPECT_EQ(w.objectCount(), 3u);
  // The world's own end frees every pool, kept or not.
  w.destroyAll();
  EXPECT_EQ(w.objectCount(), 0u);
  EXPECT_EQ(w.poolSize("Crate"), 0u);
}

// A piece of the tree moved out of it (a broken ring's flying piece) keeps going when the rest
// goes back, and follows when it is destroyed in its turn.
TEST_F(Pools, AnObjectMovedOutOfItsTreeFollowsItBackWhenDestroyed) {
  w.fillPool("Crate", 1);
  GameObject* c = w.instantiate("Crate");
  w.frame(1 / 60.f);
  GameObject* lid = Lid(*c);
  lid->transform().setParent(nullptr, true);
  lid->transform().setLocalScale({7, 7, 7});
  w.destroy(c);
  log.clear();
  w.frame(1 / 60.f);
  EXPECT_EQ(w.poolWaiting("Crate"), 0u) << "not whole yet";
  EXPECT_EQ(w.poolSize("Crate"), 1u);
  EXPECT_TRUE(lid->activeInHierarchy());
  EXPECT_EQ(lid->transform().parent(), nullptr);
  EXPECT_EQ((std::vector<std::string>{"crate:disable"}), log);
  Ref<GameObject> lidRef = lid;
  log.clear();
  w.destroy(lid);
  w.frame(1 / 60.f);
  EXPECT_FALSE(lidRef) << "handles to it read empty as after a destroy";
  EXPECT_EQ(w.poolWaiting("Crate"), 1u);
  EXPECT_EQ(lid->transform().parent(), &c->transform());
  EXPECT_EQ(lid->transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ((std::vector<std::string>{"lid:disable"}), log);
  log.clear();
  ASSERT_EQ(w.instantiate("Crate"), c);
  w.frame(1 / 60.f);
  EXPECT_EQ((std::vector<std::string>{"lid:reuse", "crate:reuse", "reset", "crate:enable", "lid:enable", "lid:start",
                                      "crate:start"}),
            log);

  // Away at a scene load, in a kept pool: it comes back with the load.
  w.registerScene("Empty", [](World&) {});
  w.keepPoolAcrossScenes("Crate");
  Lid(*c)->transform().setParent(nullptr, true);
  w.destroy(c);
  w.frame(1 / 60.f);
  ASSERT_TRUE(w.loadSceneNow("Empty"));
  EXPECT_EQ(w.poolWaiting("Crate"), 1u);
  EXPECT_EQ(w.objectCount(), 3u);

  // One that changed while away (a child hung on it) is freed, and its instance with it.
  GameObject* d = w.instantiate("Crate");
  GameObject* away = Lid(*d);
  away->transform().setParent(nullptr, true);
  w.destroy(d);
  w.frame(1 / 60.f);
  w.createObject("sticker", &away->transform());
  w.destroy(away);
  w.frame(1 / 60.f);
  EXPECT_EQ(w.poolSize("Crate"), 0u);
  EXPECT_EQ(w.objectCount(), 1u) << "the pool's holder alone";
}

TEST_F(Pools, UnknownOrParentIgnoringTemplatesAreNotPooled) {
  EXPECT_EQ(w.fillPool("Nothing", 3), 0u);
  w.registerPrefab("Stray", [](World& world, Transform*) { return &world.createObject("Stray"); });
  EXPECT_EQ(w.fillPool("Stray", 2), 0u);
  GameObject* s = w.instantiate("Stray");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->pooled());
}

TEST_F(Pools, IdleInstancesAreBuiltWithoutWaking) {
  GameObject* o = w.instantiateIdle("Crate");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform().parent(), nullptr);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(o->pooled());
  EXPECT_EQ((std::vector<std::string>{"lid:create", "crate:create"}), log);
  o->setActive(true);
  EXPECT_EQ((std::vector<std::string>{"lid:create", "crate:create", "crate:enable", "lid:enable"}), log);
}

}  // namespace
