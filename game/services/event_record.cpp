// The analytics recorder: SDK start-up, the first-launch flag and the event dispatch.
#include "game/services/event_record.h"

#include "engine/sdk/services.h"
#include "engine/storage/store.h"

namespace rf {

// Starts the analytics SDKs and forwards named events to them. The first recorder becomes the
// persistent instance, and its start reads the static keys, which must be set by then. It works
// out whether this is the first launch and sends the launch event through EventSet, the same path
// the game's events take: log, look up the code, dispatch.
void EventRecord::onCreate() {
  if (Instance && Instance != this) {
    world().destroy(&gameObject());
    return;
  }
  Instance = this;
  world().dontDestroyOnLoad(gameObject());
  // Reserved once so that EventSet can reuse the buffer for ordinary log lines.
  line_.reserve(128);
}

void EventRecord::onDestroy() {
  // A duplicate that destroys itself must not clear the surviving recorder's pointer.
  if (Instance == this) Instance = nullptr;
}

void EventRecord::start() {
  // The result comes through a callback and only an error is logged; the rest of the start-up does
  // not depend on it.
  eng::sdk::appPlatform().checkAndFixDependenciesAsync([](eng::sdk::DependencyStatus status) {
    if (status != eng::sdk::DependencyStatus::Available)
      eng::log::error("EventRecord: app platform dependencies not available, status " +
                      std::to_string(static_cast<int>(status)));
  });

  eng::sdk::LevelAnalytics& ga = eng::sdk::levelAnalytics();
  ga.initialize(appKey, uniqueUserId);
#ifdef NDEBUG
  ga.setLogEnabled(false);
#else
  ga.setLogEnabled(true);
#endif

  eng::sdk::social().init(
      [] { eng::log::info("EventRecord: social SDK initialised"); },
      [](bool hidden) {
        eng::log::info(std::string("EventRecord: social SDK ") + (hidden ? "hides" : "shows") + " the game");
      });

  eng::KeyValueStore& store = eng::store();
  // The first launch finds no key, reads 0, writes 1 and sets the flag; later launches read 1 and
  // leave it false.
  if (store.getInt(kFirstEnterKey, 0) == 0) {
    store.setInt(kFirstEnterKey, 1);
    store.commit();
    firstEnterGame = true;
  }
  // Must follow the flag above, because EventSet checks it before sending this event.
  EventSet("EnterGameCheck", "Luanch");
}

const std::map<std::string, int, std::less<>>& EventRecord::Codes() {
  if (!eventCodes)
    eventCodes = std::map<std::string, int, std::less<>>{{"levelstart", 0}, {"levelfail", 1}, {"levelfinish", 2},
                                                         {"revive", 3},     {"replay", 4},    {"buySkin", 5},
                                                         {"unlockSkin", 6}, {"videoSkin", 7}, {"EnterGameCheck", 8}};
  return *eventCodes;
}

void EventRecord::EventSet(std::optional<std::string_view> name, std::string_view value) {
  line_.assign("EventRecord:  ").append(name.value_or("")).append("     ").append(value);
  eng::log::info(line_);
  // An event without a name is logged but not sent, and so is one with an unknown name.
  if (!name) return;
  const auto& codes = Codes();
  auto it = codes.find(*name);
  if (it == codes.end()) return;
  eng::sdk::LevelAnalytics& ga = eng::sdk::levelAnalytics();
  switch (it->second) {
    case 0:
      ga.levelStarted(value);
      break;
    case 1:
      ga.levelFailed(value);
      break;
    case 2:
      ga.levelFinished(value);
      break;
    case 3:
    case 4:
    case 5:
    case 6:
      ga.customEvent(*name, value);
      break;
    case 7:
      ga.customEvent("videoSkin");
      break;
    case 8:
      // Here the value becomes the event's name: ("EnterGameCheck", "Luanch") is sent as "Luanch".
      if (firstEnterGame)
        ga.customEvent(value);
      else
        eng::log::info("Event Error,Not First Enter!");
      break;
    default:
      break;
  }
}

void EventRecord::ResetForTests() {
  Instance = nullptr;
  appKey.clear();
  uniqueUserId.clear();
  eventCodes.reset();
}

eng::GameObject* CreateEventRecordObject(eng::World& world) {
  eng::GameObject& o = world.createObject(EventRecord::kObjectName);
  o.addComponent<EventRecord>();
  return &o;
}

}  // namespace rf
