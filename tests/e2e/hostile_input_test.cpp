// Bad input to the real executable, one row each: damaged or odd asset values, odd stored
// values, odd options. Each row has its exit status and its message (on standard error or in
// the log), and whatever the player had stored before is still there afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "tests/e2e/prefs_reader.h"
#include "tests/support/process.h"

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;
using rf::test::ReadFile;
using rf::test::ReadPrefs;
using rf::test::RunProcess;

// What the player had before every row: progress that must survive any bad input.
constexpr const char* kEarned =
    "INSERT INTO prefs VALUES('STR_COINS',1234),('STR_SCORE',5678),('CURRENT_LEVEL',7),"
    "('STR_OPEN_APPLICATION',3),('STR_LOCKED1','false'),('STR_LOCKED_NUM2',1)";

// Runs one or more statements on a store of its own making: sqlite3_open creates a missing file,
// which the first call for each row relies on. The connection is closed again before the game
// starts, so it holds no lock in the game's way. A failed assert leaves this helper only, not the
// test.
void Sql(const fs::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.string().c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
  sqlite3_close(h);
}

// Passes a JSON file through `change` and writes the whole document back. It can only produce what
// a json value can hold; rows that need other text write the file themselves. A file that is
// missing or not JSON throws in parse and fails the test.
void Spoil(const fs::path& file, const std::function<void(json&)>& change) {
  json doc;
  {
    // The reader has a scope of its own, so the file is closed before it is opened again for
    // writing, which empties it.
    std::ifstream in(file);
    doc = json::parse(in);
  }
  change(doc);
  std::ofstream(file) << doc.dump();
}

// One bad input and what must come of it. A row may stop after `message`: then no stored key is
// exempt from the comparison and no further check is run.
struct Row {
  const char* what;
  std::vector<std::string> args;                                              // after --headless --data-dir D
  std::function<void(const fs::path& data, const fs::path& assets)> prepare;  // may be empty
  int exitCode;
  const char* message;  // in standard error, or else in ringfall.log
  // Stored values the row itself changes on purpose (they are checked by `after`).
  std::vector<std::string> changed = {};
  std::function<void(const std::map<std::string, rf::test::StoredValue>&)> after = {};
};

// Keeps the player's folder and a private copy of the assets side by side under one temporary
// root. The rows spoil the copy, so the shipped assets stay as they are for the other tests.
class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    root = rf::test::MakeTempFolder("rf-e2e");
    data = root / "data";
    assets = root / "assets";
    fs::create_directories(data);
    fs::copy(RF_TEST_ASSETS, assets, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root, data, assets;
};

TEST_F(HostileInput, EachBadInputHasItsStatusAndMessageAndLosesNothingStored) {
  // This helper and the next two turn a short description into the `prepare` step of a row: a
  // change to level.json, the text of the player's settings.json, or SQL on the store. The
  // returned functions capture by value because the rows keep them after the helper's argument is
  // gone.
  const auto level = [](std::function<void(json&)> f) {
    return [f](const fs::path&, const fs::path& a) { Spoil(a / "scenes" / "level.json", f); };
  };
  const auto overrides = [](std::string text) {
    return [text](const fs::path& d, const fs::path&) { std::ofstream(d / "settings.json") << text; };
  };
  const auto stored = [](std::string sql) {
    return [sql](const fs::path& d, const fs::path&) { Sql(d / "prefs.db", sql); };
  };
  const std::vector<Row> rows = {
      // Assets: the game's own data; a bad value is a defect, reported with file, field and range.
      {"a tower of 200000 rings",
       {"--frames", "30"},
       level([](json& d) { d["tier"] = 200000; }),
       1,
       "level.json: tier: expected a whole number in 1..200, got 200000"},
      {"obstacles at the largest int",
       {"--frames", "30"},
       level([](json& d) { d["levelMessage"][0]["jianciMaxNum"] = 2147483647; }),
       1,
       "levelMessage[0].jianciMaxNum: expected a whole number in 1..12"},
      {"a pool of the largest int",
       {"--frames", "30"},
       [](const fs::path&, const fs::path& a) {
         // The first pool's entry is changed in place, so the path in the expected message,
         // PoolList[0].MaxCount, points at exactly this value.
         Spoil(a / "pool.json", [](json& d) { d["PoolList"][0]["MaxCount"] = 2147483647; });
       },
       1,
       "pool.json: PoolList[0].MaxCount: expected a whole number in 1..1000, got 2147483647"},
      {"a glass centre far off the ring",
       {"--frames", "30"},
       [](const fs::path&, const fs::path& a) {
         // 3e38 still fits a float, whose largest value is about 3.4e38, so it must be the range
         // check that refuses it and not the conversion.
         Spoil(a / "templates" / "rings.json", [](json& d) { d["variants"][0]["glass"][0]["center"] = 3e38; });
       },
       1,
       "rings.json: variants[0].glass[0].center: expected a number in -360..360"},
      {"a ring template that is not there",
       {"--frames", "30"},
       level([](json& d) { d["gameObjs0"][1] = "Ring_Nowhere"; }),
       1,
       "level.json: gameObjs0[1]: \"Ring_Nowhere\" is no ring of templates/rings.json"},
      {"a ring number beyond a double",
       {"--frames", "30"},
       [](const fs::path&, const fs::path& a) {
         // 1e400 is past the largest double, about 1.8e308, so a json value cannot carry it and
         // the file is written as plain text. The number stands on the second line, which is the 2
         // in the expected message.
         std::ofstream(a / "scenes" / "level.json") << "{\n  \"tier\": 1e400\n}";
       },
       1,
       "level.json:2:"},
      {"a shipped setting beyond a double",
       {"--frames", "30"},
       [](const fs::path&, const fs::path& a) {
         // This replaces the shipped settings in the asset folder, where a bad value ends the run
         // with status 1. The same text in the player's own folder, a few rows below, gives only a
         // warning and status 0.
         std::ofstream(a / "settings.json") << R"({"simulated": {"host": {"bonusAmount": 1e400}}})";
       },
       1,
       "settings.json:1:"},
      {"a shipped setting out of range",
       {"--frames", "30"},
       [](const fs::path&, const fs::path& a) {
         Spoil(a / "settings.json", [](json& d) { d["simulated"]["mediation"]["fillRate"] = 7; });
       },
       1,
       "simulated.mediation.fillRate: expected a number from 0 to 1, found 7"},
      // The player's own settings.json: a bad override is ignored with a warning, the game goes on.
      {"an override beyond a double",
       {"--frames", "60"},
       overrides(R"({"simulated":{"host":{"bonusAmount":1e400}}})"),
       0,
       "settings.json:1:"},
      {"an override out of range",
       {"--frames", "60"},
       overrides(R"({"simulated":{"host":{"bonusAmount":-5}}})"),
       0,
       "simulated.host.bonusAmount: expected a number from 0 to 1e+06, found -5; the shipped value is used"},
      {"an override section given as a number",
       {"--frames", "60"},
       overrides(R"({"simulated":{"mediation":5}})"),
       0,
       "settings.json: simulated.mediation: expected an object, found 5; the shipped value is used"},
      {"a misspelt override key",
       {"--frames", "60"},
       overrides(R"({"simulated":{"mediation":{"fillRat":0}}})"),
       0,
       "settings.json: simulated.mediation.fillRat: is not a known key; the shipped value is used"},
      {"an override nested half a million lists deep",
       {"--frames", "60"},
       overrides(std::string(500000, '[') + std::string(500000, ']')),
       0,
       "settings.json:1:101: is not valid JSON; the shipped value is used"},
      {"an override past a mebibyte",
       {"--frames", "60"},
       overrides(R"({"pad": ")" + std::string(1100000, 'x') + R"("})"),
       0,
       "settings.json: is larger than 1 MiB; the shipped value is used"},
      {"a folder where the override goes",
       {"--frames", "60"},
       [](const fs::path& d, const fs::path&) { fs::create_directory(d / "settings.json"); },
       0,
       "settings.json: is not a file; the shipped value is used"},
      // Stored values edited by hand: held to their range with a log line.
      {"a level at the largest int",
       {"--autoplay", "--levels", "1", "--seed", "1"},
       stored("UPDATE prefs SET value=2147483647 WHERE key='CURRENT_LEVEL'"),
       0,
       "prefs: stored CURRENT_LEVEL = 2147483647 is outside 0..100000000; read as 100000000",
       {"CURRENT_LEVEL", "STR_LOCKED_NUM2"},  // the level won opens a padlock of the caged skin
       [](const auto& p) { EXPECT_EQ(p.at("CURRENT_LEVEL").integer, 100000000) << "held, not wrapped"; }},
      {"a level beyond 32 bits",
       {"--frames", "60"},
       stored("UPDATE prefs SET value=1099511627776 WHERE key='CURRENT_LEVEL'"),
       0,
       "prefs: stored CURRENT_LEVEL is not a whole number in 0..100000000; read as 0",
       {"CURRENT_LEVEL"},
       [](const auto& p) { EXPECT_EQ(p.at("CURRENT_LEVEL").integer, 1099511627776LL) << "left as it was"; }},
      {"launches at the largest int",
       {"--frames", "30"},
       stored("UPDATE prefs SET value=2147483647 WHERE key='STR_OPEN_APPLICATION'"),
       0,
       "prefs: stored STR_OPEN_APPLICATION = 2147483647 is outside 1..2000000000",
       {"STR_OPEN_APPLICATION"},
       [](const auto& p) { EXPECT_EQ(p.at("STR_OPEN_APPLICATION").integer, 2000000000); }},
      {"negative coins",
       {"--frames", "30"},
       stored("UPDATE prefs SET value=-50 WHERE key='STR_COINS'"),
       0,
       "prefs: stored STR_COINS = -50 is outside 0..1000000000; read as 0",
       {"STR_COINS"}},
      {"padlocks as a text",
       {"--frames", "30"},
       stored("UPDATE prefs SET value='three' WHERE key='STR_LOCKED_NUM2'"),
       0,
       "prefs: stored STR_LOCKED_NUM2 is not a whole number in 0..3; read as 3",
       {"STR_LOCKED_NUM2"}},
      // Options.
      {"levels past the frame cap's reach",
       {"--levels", "512409557603044"},
       {},
       2,
       "ringfall: --levels must be between 1 and 1000000000"},
      {"an empty data folder",
       {"--frames", "10", "--data-dir", ""},
       {},
       2,
       "ringfall: --data-dir needs a folder, not an empty text"},
      {"a safe area of three numbers",
       {"--frames", "10", "--safe-area", "90,0,0"},
       {},
       2,
       "ringfall: --safe-area needs TOP,RIGHT,BOTTOM,LEFT, four whole numbers of pixels, not \"90,0,0\""},
      {"a negative safe-area inset",
       {"--frames", "10", "--safe-area", "90,-4,0,0"},
       {},
       2,
       "ringfall: --safe-area needs TOP,RIGHT,BOTTOM,LEFT, four whole numbers of pixels, not \"90,-4,0,0\""},
      {"a safe area that leaves too little",
       {"--frames", "10", "--safe-area", "0,300,0,300"},
       {},
       2,
       "ringfall: --safe-area leaves too little of the 1080x1920 window: top and bottom together at most 960, left "
       "and right at most 540"},
      {"a simulated notch",
       {"--frames", "30", "--safe-area", "150,0,102,0"},
       {},
       0,
       "[platform] simulated safe area: top 150, right 0, bottom 102, left 0 pixels"},
      {"an asset folder without assets",
       {"--frames", "10", "--assets", "/nonexistent/ringfall-assets"},
       {},
       1,
       "the folder given by --assets, /nonexistent/ringfall-assets, holds no game assets"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from a new data folder and a new copy of the assets. A settings.json, an
    // edited store or a spoilt asset left by the row before would otherwise decide the outcome of
    // this one.
    fs::remove_all(data);
    fs::remove_all(assets);
    fs::create_directories(data);
    fs::copy(RF_TEST_ASSETS, assets, fs::copy_options::recursive);
    // The `value` column has no declared type, so SQLite keeps whole numbers and texts as they
    // were given. The row that stores a text for the padlocks and the isInteger checks below both
    // depend on that.
    Sql(data / "prefs.db", std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, value);") + kEarned);
    // Taken before `prepare`, so a value that the row edits differs from this copy as well; such
    // keys therefore have to be listed in `changed`.
    const auto before = ReadPrefs(data / "prefs.db");
    if (row.prepare) row.prepare(data, assets);

    std::vector<std::string> argv{RF_TEST_EXE, "--headless", "--data-dir", data.string(), "--assets", assets.string()};
    argv.insert(argv.end(), row.args.begin(), row.args.end());  // a later --data-dir or --assets wins
    const auto r = RunProcess(argv);
    EXPECT_EQ(r.exitCode, row.exitCode) << r.err;
    const std::string log = ReadFile(data / "ringfall.log");
    // The message may be in either place, because a run that goes on can put its warning in the
    // log alone.
    EXPECT_TRUE(r.err.find(row.message) != std::string::npos || log.find(row.message) != std::string::npos)
        << "stderr: " << r.err << "\nlog: " << log.substr(0, 2000);
    if (row.exitCode != 0) {
      EXPECT_EQ(r.err.rfind("ringfall: ", 0), 0u) << r.err;
      // Equal first and last positions mean that the message does not come a second time on
      // standard error.
      EXPECT_EQ(r.err.find(row.message), r.err.rfind(row.message)) << "said twice: " << r.err;
    }

    const auto now = ReadPrefs(data / "prefs.db");
    // Goes over what was stored before the run, so keys that the game adds for itself are not held
    // against it.
    for (const auto& [key, was] : before) {
      if (std::find(row.changed.begin(), row.changed.end(), key) != row.changed.end()) continue;
      ASSERT_TRUE(now.count(key)) << key << " was lost";
      const auto& v = now.at(key);
      EXPECT_EQ(v.isInteger, was.isInteger) << key;
      EXPECT_EQ(v.text, was.text) << key;
      // These four may grow during a run: a launch takes STR_OPEN_APPLICATION from 3 to 4, for
      // example. The other keys, such as the padlock count, must keep their exact number unless
      // the row lists them.
      if (key == "STR_OPEN_APPLICATION" || key == "STR_COINS" || key == "STR_SCORE" || key == "CURRENT_LEVEL") {
        EXPECT_GE(v.integer, was.integer) << key << " went back";  // a run may add, never take
      } else {
        EXPECT_EQ(v.integer, was.integer) << key;
      }
    }
    // Comes last and looks at the keys that the comparison above left out, such as a level held at
    // 100000000.
    if (row.after) row.after(now);
  }
}

// Takes the permissions off the main file, the journal and its index in turn. Each time the game
// must stop with status 1 and name that file; once the permissions are back, the same command must
// start and find the old progress.
TEST_F(HostileInput, ASaveFileTheGameMayNotReadStopsTheStartAndKeepsTheProgress) {
  // Root reads any file: the game runs without that power, as a player's own account would.
  std::vector<std::string> argv{RF_TEST_EXE, "--headless", "--frames", "10", "--data-dir", data.string()};
  // The two capabilities let root pass by file permissions. Leaving them out of the bounding set
  // keeps the program that setpriv starts from gaining them again. The insertion goes in front, so
  // the game's whole command line becomes setpriv's argument.
  if (::geteuid() == 0)
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--bounding-set", "-dac_override,-dac_read_search"});
  for (const char* file : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
    SCOPED_TRACE(file);
    fs::remove_all(data);
    fs::create_directories(data);
    // The progress lies in the journal, as a run that was killed leaves it.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.db").c_str(), &h), SQLITE_OK);
    // By default the last connection to close copies the journal into the main file and deletes
    // it. With this set, the rows stay in prefs.db-wal and both side files remain.
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The journal mode is switched before the table is made, so the table and the rows inserted
    // next both go through the journal.
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, kEarned, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
    // Without both side files the last two rounds would have nothing to take the permissions from.
    ASSERT_TRUE(fs::exists(data / "prefs.db-wal") && fs::exists(data / "prefs.db-shm"));
    fs::permissions(data / file, fs::perms::none);

    const auto r = RunProcess(argv);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // The full path is part of the expected text, so blaming the main file for a journal that
    // cannot be read does not pass.
    EXPECT_NE(r.err.find((data / file).string() + " cannot be read and written (Permission denied); the saved "
                                                  "progress is kept"),
              std::string::npos)
        << r.err;
    // A file that cannot be read is not a broken one: no file may have been put aside under a name
    // that says "damaged".
    for (const auto& e : fs::directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();

    // Reading and writing for the owner is enough, since the test and the game run as the same
    // user.
    fs::permissions(data / file, fs::perms::owner_read | fs::perms::owner_write);
    // The coins were only in the journal, so reading 1234 afterwards shows that the refused start
    // neither removed nor emptied it. Ten frames without the bot win no level, so CURRENT_LEVEL is
    // still exactly 7.
    ASSERT_EQ(RunProcess(argv).exitCode, 0);
    const auto now = ReadPrefs(data / "prefs.db");
    ASSERT_TRUE(now.count("STR_COINS"));
    EXPECT_EQ(now.at("STR_COINS").integer, 1234);
    EXPECT_EQ(now.at("CURRENT_LEVEL").integer, 7);
  }
}

TEST_F(HostileInput, ADataFolderPathTooLongForTheSaveFileIsSaidAsSuch) {
  // Grows the path by 61 characters a step, a slash and a name of 60, because file systems also
  // limit a single name, commonly to 255 bytes. It stops between 520 and 580 characters when the
  // root is short, well past the limit of 495.
  fs::path deep = root;
  while (deep.string().size() < 520) deep /= std::string(60, 'd');
  const auto r = RunProcess({RF_TEST_EXE, "--headless", "--frames", "10", "--data-dir", deep.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("characters; the save file needs one of at most 495"), std::string::npos) << r.err;
  // One that just fits still plays.
  fs::path fits = root;
  while (fits.string().size() + 61 <= 495) fits /= std::string(60, 'f');
  // The last name fills what is left, less one for the slash: from 450 characters the loop stops,
  // as 511 would be too many, and a name of 44 gives 450 + 1 + 44 = 495.
  fits /= std::string(495 - fits.string().size() - 1, 'f');
  // Measures the path with links resolved; a temporary folder behind a link could have another
  // length, and the run below would then not stand at the limit. The weak form is needed because
  // the folders do not exist yet.
  ASSERT_EQ(fs::weakly_canonical(fits).string().size(), 495u);
  const auto ok = RunProcess({RF_TEST_EXE, "--headless", "--frames", "10", "--data-dir", fits.string()});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
}

}  // namespace
