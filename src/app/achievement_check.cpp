/*
 * Gathers achievement ids from behaviours into separate lists, each with the place it was found,
 * and compares the lists at the end. Take has to see the whole content before Report runs, because
 * a task may be met before the system that carries its row. Report leaves the lists unchanged and
 * puts its findings into the caller's report.
 */
#include "achievement_check.h"

#include <algorithm>

#include "foundation/string_ext.h"
#include "game/shell/quenfold_ptd_achievement.h"
#include "game/shell/quenfold_ptd_gift_display.h"
#include "pretend/components/achievements.h"

namespace quenfold {

namespace {

// Uses the same comparison as the duplicate search, so two ids that count as repeats of each other
// also match here.
bool Known(const std::string& id, const auto& uses) {
  return std::any_of(uses.begin(), uses.end(),
                     [&](const auto& use) { return vantrel::StringExt::IsEqual(use.id, id); });
}

// Errors for ids that are empty or repeat an earlier one.
void ReportIds(CheckReport& report, const auto& uses, const char* what) {
  for (size_t i = 0; i < uses.size(); ++i) {
    const auto& use = uses[i];
    if (use.id.empty()) {
      report.Add(CheckSeverity::Error, use.file, use.node, use.field, std::string(what) + " without an id");
      // Skips the duplicate search, so two empty ids give two errors for the missing id and none
      // for repetition.
      continue;
    }
    // Only earlier entries are compared, so the first use stays unreported and the later one
    // carries the error. The break keeps it to one error per entry: an id used three times gives
    // two.
    for (size_t j = 0; j < i; ++j)
      if (vantrel::StringExt::IsEqual(uses[j].id, use.id)) {
        report.Add(CheckSeverity::Error, use.file, use.node, use.field,
                   std::string(what) + " id " + use.id + " is used twice");
        break;
      }
  }
}

}  // namespace

void AchievementCensus::Take(const engine::Behaviour& behaviour, const std::string& file,
                             const std::string& node) {
  // A behaviour is taken as the first kind that matches, and one of no listed kind leaves the
  // census as it was. The index in each field text points the author to the exact list element.
  if (const auto* system = dynamic_cast<const pretend::QuenfoldPtdAchievement*>(&behaviour)) {
    m_hasSystem = true;
    for (size_t i = 0; i < system->m_data.size(); ++i)
      m_rows.push_back(
          {system->m_data[i].Id, file, node, "QuenfoldPtdAchievement.m_data[" + std::to_string(i) + "].Id"});
    for (size_t i = 0; i < system->m_gifts.size(); ++i)
      m_gifts.push_back({system->m_gifts[i].m_id, file, node,
                         "QuenfoldPtdAchievement.m_gifts[" + std::to_string(i) + "].m_id"});
  } else if (const auto* task = dynamic_cast<const vantrel::pretend::PtdAchievementTask*>(&behaviour)) {
    for (size_t i = 0; i < task->m_shouldAchieveEvs.size(); ++i) {
      const vantrel::pretend::AchievementTaskEv& filter = task->m_shouldAchieveEvs[i];
      const std::string field = "PtdAchievementTask.m_shouldAchieveEvs[" + std::to_string(i) + "]";
      m_tasks.push_back({filter.m_id, file, node, field + ".m_id"});
      // Such a filter is in both lists, so one with m_times 0 can get the warning for its count
      // and, separately, an error for an unknown id.
      if (filter.m_times < 1) m_fewTimes.push_back({filter.m_id, file, node, field + ".m_times"});
    }
  } else if (const auto* achievable = dynamic_cast<const vantrel::pretend::PtdAchievable*>(&behaviour)) {
    m_giftWaiters.push_back({achievable->m_giftId, file, node, "PtdAchievable.m_giftId"});
  } else if (const auto* display = dynamic_cast<const pretend::QuenfoldPtdGiftDisplay*>(&behaviour)) {
    m_giftWaiters.push_back({display->m_giftId, file, node, "QuenfoldPtdGiftDisplay.m_giftId"});
  }
}

void AchievementCensus::Report(CheckReport& report,
                               const std::function<bool(const std::string&)>& hasText) const {
  ReportIds(report, m_rows, "task row");
  ReportIds(report, m_gifts, "gift");
  // Empty ids were already reported by ReportIds and would only add a second, less useful error
  // here.
  for (const Use& row : m_rows)
    if (!row.id.empty() && !hasText(row.id))
      report.Add(CheckSeverity::Error, row.file, row.node, row.field,
                 "missing text id " + row.id + " in the default language table");
  for (const Use& use : m_fewTimes)
    report.Add(CheckSeverity::Warning, use.file, use.node, use.field,
               "below 1: the task is counted on every event");
  // Rows and gifts come only from the system, so without one both lists are empty and every lookup
  // below would fail. Each use gets a warning instead, and the return keeps those errors out.
  if (!m_hasSystem) {
    for (const Use& use : m_tasks)
      report.Add(CheckSeverity::Warning, use.file, use.node, use.field,
                 "no achievement system in the content");
    for (const Use& use : m_giftWaiters)
      report.Add(CheckSeverity::Warning, use.file, use.node, use.field,
                 "no achievement system in the content");
    return;
  }
  // A filter with an empty id is passed over here, unlike an empty gift id below, which is looked
  // up like any other and shown as "(empty)".
  for (const Use& use : m_tasks)
    if (!use.id.empty() && !Known(use.id, m_rows))
      report.Add(CheckSeverity::Error, use.file, use.node, use.field,
                 "no task row carries the achievement " + use.id + ": it is never counted");
  for (const Use& use : m_giftWaiters)
    if (!Known(use.id, m_gifts))
      report.Add(CheckSeverity::Error, use.file, use.node, use.field,
                 "no gift " + (use.id.empty() ? std::string("(empty)") : use.id) +
                     " is configured: the object never appears");
}

}  // namespace quenfold
