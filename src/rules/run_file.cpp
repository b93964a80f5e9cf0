#include <span>
#include <utility>

#include "platform/context/game_context.h"
#include "platform/core/log.h"
#include "profile/gdata.h"
#include "rules/fatesand_credit.h"
#include "rules/player_data.h"

// The run's save file: one file per mode that keeps its runs, eighteen tags.
namespace castaway {

namespace {

constexpr std::string_view kMoney = "money";
constexpr std::string_view kHp = "hp";
constexpr std::string_view kDays = "days";
constexpr std::string_view kWater = "water";
constexpr std::string_view kMind = "mind";
constexpr std::string_view kDisease = "disease";
constexpr std::string_view kDrawCount = "drawcount";
constexpr std::string_view kDailyDrawCount = "dailydrawcount";
constexpr std::string_view kDailyTradeCount = "dailytradecount";
constexpr std::string_view kTempRmoney = "tempRmoney";
constexpr std::string_view kGenius = "genius";
constexpr std::string_view kInv = "inv";
constexpr std::string_view kDealDc = "tradeSys_dealDc";
constexpr std::string_view kPriceDc = "tradeSys_priceDc";
constexpr std::string_view kTradeDc = "tradeSys_tradeDc";
constexpr std::string_view kFoodMapDc = "tradeSys_foodMapDc";
constexpr std::string_view kTomorrowPriceDc = "tradeSys_tomorrow_priceDc";
constexpr std::string_view kFirstAidKit = "first-aid-kit";

constexpr std::int32_t kNoFirstAidKit = 99;  // the kit was never taken

// Everything a run file holds, read in full before the run is touched.
struct SavedRun {
  std::vector<std::string> genius;
  std::vector<std::int32_t> inv;
  std::int32_t money = 0;
  std::int32_t hp = 0;
  std::int32_t days = 0;
  std::int32_t water = 0;
  std::int32_t mind = 0;
  std::int32_t drawCount = 0;
  std::int32_t dailyDrawCount = 0;
  std::int32_t dailyTradeCount = 0;
  std::int32_t disease = 0;
  float tempRmoney = 0.0f;
  SavePairs<std::int32_t, std::string> dealDc;
  SavePairs<std::int32_t, float> priceDc;
  SavePairs<std::int32_t, std::int32_t> tradeDc;
  SavePairs<std::int32_t, std::int32_t> foodMapDc;
  SavePairs<std::int32_t, float> tomorrowPriceDc;
  std::int32_t firstAidKit = kNoFirstAidKit;
};

// Reads tags one after another and keeps the first error.
class TagReads {
 public:
  explicit TagReads(const SaveReader& reader) : reader_(reader) {}

  template <class T>
  void read(std::string_view tag, T& out) {
    if (error_) return;
    SaveResult<T> value = reader_.read<T>(tag);
    if (!value) {
      error_ = value.error();
      return;
    }
    out = std::move(value).value();
  }

  void fail(SaveError error) {
    if (!error_) error_ = std::move(error);
  }
  const std::optional<SaveError>& error() const { return error_; }

 private:
  const SaveReader& reader_;
  std::optional<SaveError> error_;
};

SaveResult<SavedRun> readRun(const SaveReader& reader) {
  SavedRun run;
  TagReads tags(reader);
  tags.read(kGenius, run.genius);
  tags.read(kInv, run.inv);
  tags.read(kMoney, run.money);
  tags.read(kHp, run.hp);
  tags.read(kDays, run.days);
  tags.read(kWater, run.water);
  tags.read(kMind, run.mind);
  tags.read(kDrawCount, run.drawCount);
  tags.read(kDailyDrawCount, run.dailyDrawCount);
  tags.read(kDailyTradeCount, run.dailyTradeCount);
  tags.read(kDisease, run.disease);
  tags.read(kTempRmoney, run.tempRmoney);
  tags.read(kDealDc, run.dealDc);
  tags.read(kPriceDc, run.priceDc);
  tags.read(kTradeDc, run.tradeDc);
  tags.read(kFoodMapDc, run.foodMapDc);
  tags.read(kTomorrowPriceDc, run.tomorrowPriceDc);
  // The only tag a file may lack: files from before the first-aid kit.
  if (reader.tagExists(kFirstAidKit)) tags.read(kFirstAidKit, run.firstAidKit);
  if (!tags.error() && (run.disease < 0 || run.disease > 3)) {
    // Every rule of the sickness looks the value up; an unknown one is damage.
    tags.fail(SaveError{SaveErrorCode::wrongType,
                        reader.name(),
                        std::string(kDisease),
                        {},
                        "disease " + std::to_string(run.disease) + " is not 0..3"});
  }
  if (tags.error()) return *tags.error();
  return run;
}

// Settles the balance with a run file that was read; a file of a closed run
// is deleted (it would play a run that ended again) and answered as none.
bool settleWith(SaveStore& store, std::string_view name, const SavedRun& run) {
  if (settleRunFatesand(name, RunOnFile{run.tempRmoney}) != Settlement::closed) {
    return true;
  }
  if (const SaveStatus status = store.deleteFile(name); !status) {
    log::error("Could not delete the run file of an ended run: ", status.error().message());
  }
  return false;
}

}  // namespace

std::optional<std::string_view> PlayerData::runFileName() {
  // Survive first: a survive run keeps its own file even with the hard flag
  // left over from an earlier hard run.
  switch (GData::gameMode()) {
    case eGameMode::survive:
      return FILE_SURVIVE;
    case eGameMode::normal:
      return GData::isHardMode() ? FILE_HARD : FILE_NORMAL;
    case eGameMode::trade:
    case eGameMode::combo100:
      break;
  }
  return std::nullopt;
}

SaveStatus PlayerData::save() {
  const std::optional<std::string_view> name = runFileName();
  if (!name) return {};
  SaveWriter& w = writer.emplace(game().store(), *name);
  w.put(kMoney, std::int32_t{money});
  w.put(kHp, std::int32_t{hp});
  w.put(kDays, std::int32_t{days});
  w.put(kWater, std::int32_t{water});
  w.put(kMind, std::int32_t{mind});
  log::debug(diseaseName(disease), static_cast<int>(disease));
  w.put(kDisease, static_cast<std::int32_t>(disease));
  w.put(kDrawCount, std::int32_t{drawCount});
  w.put(kDailyDrawCount, std::int32_t{dailyDrawCount});
  w.put(kDailyTradeCount, std::int32_t{dailyTradeCount});
  w.put(kTempRmoney, float{tempRmoney});
  w.putList<std::string>(kGenius, std::span<const std::string>(genius.list));
  inv.saveDataTo(savedInv_);
  w.putList<std::int32_t>(kInv, std::span<const std::int32_t>(savedInv_));
  w.putMap<std::int32_t, std::string>(kDealDc, tradeSys.todayDealCardDc.items());
  w.putMap<std::int32_t, float>(kPriceDc, tradeSys.todayPriceDc.items());
  w.putMap<std::int32_t, std::int32_t>(kTradeDc, tradeSys.todayTradeDc.items());
  w.putMap<std::int32_t, std::int32_t>(kFoodMapDc, tradeSys.cardToFoodDc.items());
  w.putMap<std::int32_t, float>(kTomorrowPriceDc, tradeSys.tomorrowPriceDc.items());
  w.put(kFirstAidKit, std::int32_t{dayFirstAidKit});
  SaveStatus status = w.save();
  writer.reset();
  if (!status) log::error("Could not save the run: ", status.error().message());
  if (status) runWrittenFatesand();
  return status;
}

SaveStatus PlayerData::load() {
  const std::optional<std::string_view> name = runFileName();
  if (!name) {
    return SaveError{SaveErrorCode::notFound, {}, {}, {}, "this mode keeps no run file"};
  }
  SaveStore& store = game().store();
  if (!store.fileExists(*name)) {
    log::info("No saved run in ", *name, "; the run stays new");
    return SaveError{SaveErrorCode::notFound, std::string(*name), {}, {}, "no such file"};
  }
  SaveResult<SaveReader> reader = SaveReader::open(store, *name);
  SaveResult<SavedRun> saved =
      reader ? readRun(reader.value()) : SaveResult<SavedRun>(reader.error());
  if (!saved) {
    // Nothing was changed: the fresh run stands, and the title screen can
    // tell the player and offer a new run.
    game().recordLoadFailure("run", saved.error());
    return saved.error();
  }
  if (!settleWith(store, *name, saved.value())) {
    return SaveError{SaveErrorCode::notFound, std::string(*name), {}, {}, "the run has ended"};
  }

  SavedRun& run = saved.value();
  genius = GeniusDc(std::move(run.genius));
  inv = Inv(run.inv);
  money = run.money;
  hp = run.hp;
  days = run.days;
  water = run.water;
  mind = run.mind;
  drawCount = run.drawCount;
  dailyDrawCount = run.dailyDrawCount;
  dailyTradeCount = run.dailyTradeCount;
  disease = static_cast<eDisease>(run.disease);
  tempRmoney = run.tempRmoney;
  tradeSys = TradeSystem(true);
  tradeSys.todayDealCardDc = OrderedMap<std::int32_t, std::string>(std::move(run.dealDc));
  tradeSys.todayPriceDc = OrderedMap<std::int32_t, float>(std::move(run.priceDc));
  tradeSys.todayTradeDc = OrderedMap<std::int32_t, std::int32_t>(std::move(run.tradeDc));
  tradeSys.cardToFoodDc = OrderedMap<std::int32_t, std::int32_t>(std::move(run.foodMapDc));
  tradeSys.tomorrowPriceDc = OrderedMap<std::int32_t, float>(std::move(run.tomorrowPriceDc));
  dayFirstAidKit = run.firstAidKit;
  log::debug("dayFirstAidKit:", dayFirstAidKit);
  // Ranges, chances and weights are rebuilt from the talents and the fate
  // gear of now. In survive mode this sets hp and water to 49 and makes new
  // deals; the saved hp and water then stand after all.
  init();
  if (GData::gameMode() == eGameMode::survive) {
    hp = run.hp;
    water = run.water;
  }
  updateMindState();
  return {};
}

SaveStatus PlayerData::checkRunFile(std::string_view name) {
  SaveStore& store = game().store();
  if (!store.fileExists(name)) {
    settleRunFatesand(name, std::nullopt);
    return {};
  }
  SaveResult<SaveReader> reader = SaveReader::open(store, name);
  SaveResult<SavedRun> saved =
      reader ? readRun(reader.value()) : SaveResult<SavedRun>(reader.error());
  if (saved) {
    settleWith(store, name, saved.value());
    return {};
  }
  SaveError error = saved.error();
  // A document that does not parse was moved aside by the reader; one that
  // parses but lacks a tag or holds a bad value is moved aside here. One the
  // device would not read (an io error) says nothing about its bytes and
  // stays where it is.
  const bool verdictOnTheBytes =
      error.code != SaveErrorCode::io && error.code != SaveErrorCode::notFound;
  if (verdictOnTheBytes && error.keptAside.empty() && store.fileExists(name)) {
    SaveResult<std::string> aside = store.keepFileAside(name);
    if (aside) {
      error.keptAside = aside.value();
    } else {
      log::error("Could not keep the run file ", name, " aside: ", aside.error().message());
    }
  }
  log::warning("The run file ", name, " cannot be used: ", error.message());
  game().recordLoadFailure("run", error);
  return error;
}

bool PlayerData::hasSaveData() {
  return game().store().fileExists(FILE_NORMAL);
}
bool PlayerData::hasSurviveSaveData() {
  return game().store().fileExists(FILE_SURVIVE);
}
bool PlayerData::hasHardModeData() {
  return game().store().fileExists(FILE_HARD);
}

void PlayerData::delData() {
  if (const std::optional<std::string_view> name = runFileName()) {
    SaveStore& store = game().store();
    // The balance closes the run before its file goes.
    closeRunFatesand(0.0f);
    if (store.fileExists(*name)) {
      if (const SaveStatus status = store.deleteFile(*name); !status) {
        log::error("Could not delete the run file: ", status.error().message());
      }
    }
  }
  ++GData::deadCount();
  GData::updateMaxDay(days);
}

}  // namespace castaway
