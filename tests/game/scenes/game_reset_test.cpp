// The one reset of the game's process-wide state: every static of game/ is on its list, and a
// reset puts what a test dirtied back as a new process finds it.
#include "game/scenes/game_reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/ball/touch_rotate.h"
#include "game/data/player_data.h"
#include "game/data/prefs_util.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/play/run_stats.h"
#include "game/services/ad_config.h"
#include "game/services/admob_ads.h"
#include "game/services/ads_control.h"
#include "game/services/consent_admob.h"
#include "game/services/consent_ui.h"
#include "game/services/event_record.h"
#include "game/services/hide_game_object.h"
#include "game/services/logw.h"
#include "game/ui/sign.h"
#include "tests/game/data/data_fixture.h"

namespace {
namespace fs = std::filesystem;

// Holds ResetGameState to its task from two sides. The first test scans the sources under
// RF_SOURCE_DIR line by line with regular expressions, turns the mutable statics it recognises
// into keys and demands each key somewhere in the text of game_reset.cpp. The second sets public
// statics to values a new process would not have, calls the reset once and checks them afterwards.
// A new public static therefore needs an entry in game_reset.cpp and a line on both sides of the
// reset call here. The source tree must be present where the test runs.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The key is the text looked for in game_reset.cpp. It carries no folder, so variables of one name
// in files of one name share a key.
struct Found {
  std::string key;    // "Class::member" for a static member, "file.cpp:name" otherwise
  std::string where;  // file:line
};

// Every mutable variable of static storage in game/: static data members (the class named by
// the nearest class head above), statics inside functions and variables at namespace scope.
std::vector<Found> processWideVariables() {
  // `static [inline] TYPE NAME [= ...|{...}];`, constants excluded.
  static const std::regex staticVar(
      R"(^\s*static\s+(?!(inline\s+)?(constexpr|const)\b)(inline\s+)?[\w:<>,\s\*&()]+?\b(\w+)\s*(=|;|\{))");
  // A declaration at the left margin of a .cpp that ends on its line.
  static const std::regex namespaceVar(
      R"(^(?!const\b|constexpr\b|static\b|using\b|namespace\b|typedef\b|return\b|template\b|struct\b|class\b|enum\b|extern\b|inline\s+const)([A-Za-z_][\w:<>,\s\*&]*?)\s+\*?([A-Za-z_]\w*)\s*(=[^=].*|\{.*)?;\s*(//.*)?$)");
  // Only a head at the left margin without a semicolon counts: `class Foo;` does not become the
  // current class, and an indented nested class leaves the outer name standing.
  static const std::regex classHead(R"(^(class|struct)\s+(\w+)[^;]*$)");
  std::vector<Found> out;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(RF_SOURCE_DIR) / "game")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(e.path());
    // Declared anew for each file, so a class still open at the end of one cannot lend its name to
    // the next.
    std::string line, currentClass;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      std::smatch m;
      const std::string where = e.path().filename().string() + ":" + std::to_string(n);
      if (std::regex_search(line, m, classHead)) currentClass = m[2];
      if (line.rfind("};", 0) == 0) currentClass.clear();
      // A parameter's default (`static bool Load(..., path = "x")`) is no variable.
      auto inParens = [](const std::string& s) {
        return std::count(s.begin(), s.end(), '(') > std::count(s.begin(), s.end(), ')');
      };
      // Types may hold parentheses, so the balance before the name decides: `static
      // std::function<void()> f;` has one of each and is kept, `static bool Load(int n = 1)` has
      // one open and none closed at n and is dropped. The name is group 4 because the two groups
      // inside the look-ahead are counted too.
      if (std::regex_search(line, m, staticVar) && !inParens(line.substr(0, m.position(4)))) {
        // Exactly two spaces is the indent of a direct member; a static deeper in, as in the body
        // of an inline method, is keyed by its file instead.
        const bool member = ext == ".h" && !currentClass.empty() && line.rfind("  static", 0) == 0;
        out.push_back(
            {member ? currentClass + "::" + m[4].str() : e.path().filename().string() + ":" + m[4].str(), where});
      } else if (ext == ".cpp" && std::regex_search(line, m, namespaceVar)) {
        // This pattern has no groups in its look-ahead, so the name is group 2. Locals are
        // indented and fail its left-margin anchor.
        out.push_back({e.path().filename().string() + ":" + m[2].str(), where});
      }
    }
  }
  return out;
}

TEST(GameReset, NamesEveryProcessWideVariableOfTheGame) {
  const std::string list = readAll(fs::path(RF_SOURCE_DIR) / "game/scenes/game_reset.cpp");
  // readAll gives an empty string for a file it cannot open, so a wrong path stops here instead of
  // failing once per variable.
  ASSERT_FALSE(list.empty());
  const auto found = processWideVariables();
  // The scan itself must still see the statics it was written against.
  std::set<std::string> keys;
  for (const auto& f : found) keys.insert(f.key);
  for (const char* known :
       {"Global::score", "Sign::Now", "SoundManager::mute", "scene_data.cpp:values", "pool_manager.cpp:s"})
    EXPECT_TRUE(keys.count(known)) << known;
  EXPECT_FALSE(keys.count("BallShadow::shadowTempPos")) << "a constant is no state";
  // A plain text search: a comment in game_reset.cpp that names the key is enough, which lets a
  // static be listed as kept.
  for (const auto& f : found)
    EXPECT_NE(list.find(f.key), std::string::npos)
        << f.where << ": " << f.key
        << " is process-wide; reset it in ResetGameState (game/scenes/game_reset.cpp) or list it there as kept";
}

// Each public static dirtied as a run or a test leaves it, then the reset.
class GameResetValues : public rf_test::GameDataTest {};

TEST_F(GameResetValues, PutsEveryPublicStaticBackAsANewProcessFindsIt) {
  int dummy = 0;
  // Only the address matters. Nothing real stands behind it, so the reset has to overwrite these
  // pointers without following them.
  auto* fake = reinterpret_cast<void*>(&dummy);
  rf::Global::Instacne = static_cast<rf::Global*>(fake);
  rf::Global::showTryOn = rf::Global::canShowSign = true;
  rf::Global::score = 7;
  rf::Global::levelNum = 3;
  rf::GamePlay::Instance = static_cast<rf::GamePlay*>(fake);
  rf::TouchRotate::Instance = static_cast<rf::TouchRotate*>(fake);
  rf::ConsentUI::consentUI = static_cast<rf::ConsentUI*>(fake);
  rf::HideGameObject::Instance = static_cast<rf::HideGameObject*>(fake);
  rf::AdmobAds::Instance = static_cast<rf::AdmobAds*>(fake);
  rf::AdsControl::Instance = static_cast<rf::AdsControl*>(fake);
  rf::EventRecord::Instance = static_cast<rf::EventRecord*>(fake);
  rf::ConsentAdmob::consentAdmob = static_cast<rf::ConsentAdmob*>(fake);
  rf::ConsentAdmob::isLocationInEea = rf::ConsentAdmob::isShowNonPersonalizedAdRequests = true;
  rf::AdsControl::appPkg = rf::AdsControl::appKey = "x";
  rf::EventRecord::appKey = rf::EventRecord::uniqueUserId = "x";
  // An engaged optional differs from none even with nothing in it; the check asks has_value(), so
  // emptying the contents would not do.
  rf::EventRecord::eventCodes.emplace();
  rf::AdConfig::privacyPolicyUrl = rf::AdConfig::publisherId = "x";
  rf::Logw::logstr = "x";
  rf::Logw::enabled = true;
  rf::RunStats::levelsWon = rf::RunStats::rewardLevels = rf::RunStats::deaths = 1;
  rf::RunStats::revives = rf::RunStats::replays = rf::RunStats::deathsThisLevel = 1;
  rf::RunStats::onLevelEnd = [](const rf::LevelResult&) {};
  // The current year cannot be written down in a test, so the check after the reset only asks that
  // this fixed 2000 is gone.
  rf::Sign::Now = [] { return rf::LocalDateTime{2000, 1, 1, 0, 0, 0}; };
  // The singleton must be loaded with a count of its own before 40 goes into the store; then
  // reading 40 after the reset speaks for a fresh load.
  rf::PlayerData::Instance().AddCoins(5);
  rf::PrefsUtil::SetInt("STR_COINS", 40);  // written behind the loaded singleton's back

  rf::ResetGameState();

  EXPECT_EQ(rf::Global::Instacne, nullptr);
  EXPECT_FALSE(rf::Global::showTryOn);
  EXPECT_FALSE(rf::Global::canShowSign);
  EXPECT_EQ(rf::Global::score, 0);
  EXPECT_EQ(rf::Global::levelNum, 0);
  EXPECT_EQ(rf::GamePlay::Instance, nullptr);
  EXPECT_EQ(rf::TouchRotate::Instance, nullptr);
  EXPECT_EQ(rf::ConsentUI::consentUI, nullptr);
  EXPECT_EQ(rf::HideGameObject::Instance, nullptr);
  EXPECT_EQ(rf::AdmobAds::Instance, nullptr);
  EXPECT_EQ(rf::AdsControl::Instance, nullptr);
  EXPECT_EQ(rf::EventRecord::Instance, nullptr);
  EXPECT_EQ(rf::ConsentAdmob::consentAdmob, nullptr);
  EXPECT_FALSE(rf::ConsentAdmob::isLocationInEea);
  EXPECT_FALSE(rf::ConsentAdmob::isShowNonPersonalizedAdRequests);
  EXPECT_EQ(rf::AdsControl::appPkg + rf::AdsControl::appKey, "");
  EXPECT_EQ(rf::EventRecord::appKey + rf::EventRecord::uniqueUserId, "");
  EXPECT_FALSE(rf::EventRecord::eventCodes.has_value());
  EXPECT_EQ(rf::AdConfig::privacyPolicyUrl + rf::AdConfig::publisherId, "");
  EXPECT_EQ(rf::Logw::logstr, "");
  EXPECT_FALSE(rf::Logw::enabled);
  // All six counters were set to 1, so a single one left out of the reset makes the sum 1.
  EXPECT_EQ(rf::RunStats::levelsWon + rf::RunStats::rewardLevels + rf::RunStats::deaths + rf::RunStats::revives +
                rf::RunStats::replays + rf::RunStats::deathsThisLevel,
            0);
  EXPECT_FALSE(rf::RunStats::onLevelEnd);
  EXPECT_NE(rf::Sign::Now().year, 2000);
  EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), 40) << "the player's data is read from the store again";
}

}  // namespace
