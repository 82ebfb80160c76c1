/*
 * Runs a list-then-pictures download as a state machine that holds one request at a time. Start
 * issues the list request, Update polls it and passes the body to the parse hook, and Advance
 * walks the rounds until a picture is not cached, then returns so that Update can store it and
 * walk on. The rounds point into lists owned elsewhere, so those lists must stay alive and
 * unchanged until onPicturesDone.
 */
#include "crosspromo/promo_cycle.h"

#include "crosspromo/promo_persister.h"
#include "engine/app.h"
#include "engine/log.h"

namespace vantrel {

void PromoCycle::Log(const std::string& text) const {
  engine::Log::Info(m_style.prefix + text + m_style.suffix);
}

void PromoCycle::Warn(const std::string& text) const {
  engine::Log::Warning(m_style.prefix + text + m_style.suffix);
}

std::string PromoCycle::FailureText(const engine::HttpRequest& request) const {
  std::string text = request.Error();
  if (m_style.nameFailureKind) text += std::string(" -- ") + engine::HttpFailureName(request.Failure());
  return text;
}

void PromoCycle::Start(engine::App& app, const std::string& url) {
  m_stage = Stage::List;
  Log("try to load json ");
  m_request = app.HttpGet(url, kMaxPromoListBytes);
}

void PromoCycle::Update(engine::App& app) {
  if (m_stage == Stage::Idle || !m_request) return;
  if (m_request->State() == engine::HttpState::Running) return;
  // With m_request emptied first, Advance can put the next request there while this answer is
  // still alive.
  std::unique_ptr<engine::HttpRequest> done = std::move(m_request);  // released whatever happens
  if (m_stage == Stage::List) {
    if (done->State() == engine::HttpState::Failed) {
      Log("Json Load Failed" + FailureText(*done));
      m_stage = Stage::Idle;
      if (m_hooks.onListFailed) m_hooks.onListFailed();
      return;
    }
    Log("load json  success");
    std::string error;
    if (!m_hooks.parse || !m_hooks.parse(done->Body(), error)) {
      Warn("the list cannot be read: " + error);
      m_stage = Stage::Idle;
      if (m_hooks.onParseFailed) m_hooks.onParseFailed();
      return;
    }
    // Asked for only after a successful parse, because the rounds point at the lists that the
    // parse fills.
    m_rounds = m_hooks.rounds ? m_hooks.rounds() : std::vector<Round>{};
    m_stage = Stage::Pictures;
    m_round = 0;
    m_index = 0;
    m_roundStarted = false;
    m_isDifferentVersion = false;
    m_failed = false;
    Advance(app);
    return;
  }
  // A picture came back.
  const IconData& icon = (*m_rounds[m_round].downloaded)[m_index];
  std::string error;
  const bool fetched = done->State() == engine::HttpState::Done;
  const bool stored = fetched && m_pictures.Store(app, icon.img, done->Body(), error);
  if (!fetched) {
    Log("Load Failed" + FailureText(*done));
    Finish(true);
    return;
  }
  if (!stored) {
    Warn("the picture " + std::to_string(m_index) + " of the " + m_rounds[m_round].name +
         " list is refused: " + error);
    if (m_style.dataErrorsFail) {
      Finish(true);
      return;
    }
  }
  // A refused picture is stepped over too; otherwise Advance would find it uncached and request it
  // again without end.
  ++m_index;
  Advance(app);
}

void PromoCycle::Advance(engine::App& app) {
  while (m_round < m_rounds.size()) {
    const Round& round = m_rounds[m_round];
    // Advance is entered again after each picture, so this flag keeps the log line and the size
    // check to once per round.
    if (!m_roundStarted) {
      m_roundStarted = true;
      engine::Log::Info(m_style.picturePrefix + "Start downloading, Image " + round.name +
                        " total : " + std::to_string(round.downloaded->size()) + m_style.suffix);
      // The size check catches entries removed from the end: stored A, B, C against downloaded A,
      // B matches at both indexes, but 2 != 3.
      if (!m_isDifferentVersion) m_isDifferentVersion = round.downloaded->size() != round.stored->size();
    }
    while (m_index < round.downloaded->size()) {
      const IconData& icon = (*round.downloaded)[m_index];
      if (!m_isDifferentVersion && !IsInStoredData(*round.stored, icon, m_index)) m_isDifferentVersion = true;
      if (!m_pictures.IsCached(app, icon.img)) {
        engine::Log::Info(m_style.picturePrefix + "Load Icon " + std::to_string(round.stored->size()) +
                          " stored " + std::to_string(m_index) +
                          " - fileName : " + PromoPictureFileName(icon.img) + m_style.suffix);
        m_request = app.HttpGet(icon.img, kMaxPromoPictureBytes);
        return;  // resumes in Update when the picture is in
      }
      ++m_index;
    }
    ++m_round;
    m_index = 0;
    m_roundStarted = false;
  }
  Finish(false);
}

void PromoCycle::Finish(bool failed) {
  // Set before the hook runs, so IsDownloading is already false inside it.
  m_stage = Stage::Idle;
  m_request.reset();
  if (m_hooks.onPicturesDone) m_hooks.onPicturesDone(failed, m_isDifferentVersion);
}

}  // namespace vantrel
