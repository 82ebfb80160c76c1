/*
 * Turns records into JSON files and back, with the caller's reflect callback naming the fields in
 * both directions. A load reads the file, parses it, fills the record and sorts the outcome, which
 * also settles whether the path stays in m_unread. That set links the two directions: SaveRecord
 * refuses a path in it, so a load has to clear the entry before anything can be written there. The
 * text, read and parser buffers are members lent to each call, so two loads or two saves on one
 * serializer must not overlap.
 */
#include "core/json_data_serializer.h"

#include <string>

#include "engine/data_folder.h"
#include "engine/log.h"

namespace vantrel {

bool JsonDataSerializer::Exists(std::string_view path) const {
  return m_folder.Exists(path);
}

void JsonDataSerializer::Delete(std::string_view path) {
  if (m_folder.Exists(path)) m_folder.Delete(path);
}

bool JsonDataSerializer::IsUnread(std::string_view path) const {
  return m_unread.find(path) != m_unread.end();
}

bool JsonDataSerializer::SaveRecord(const Reflector& reflect, std::string_view path) {
  if (IsUnread(path)) return false;  // said once, when the file was found unread
  engine::JsonWriter writer;
  writer.Adopt(std::move(m_textBuffer));
  engine::WriteFields(writer, reflect);
  const bool written = m_folder.Write(path, writer.text());
  // Taken back only after the write, which still reads the text the writer holds, and on a failed
  // write too; otherwise the next save would start without the kept buffer.
  m_textBuffer = writer.Take();
  return written;
}

LoadStatus JsonDataSerializer::LoadRecord(const Reflector& reflect, std::string_view path) {
  const std::string file(path);
  // A file over the parser's cap could not be used anyway: told by its size, it is never read.
  engine::FileBytes read = m_folder.ReadFileInto(path, m_readBuffer, engine::kJsonPadding, m_limits.maxBytes);
  if (read.state == engine::FileState::Absent) {
    // A file that was unread and has since gone no longer blocks saves, so the owner can create a
    // new one straight away.
    MarkRead(path);
    return LoadStatus::Absent;
  }
  if (read.state == engine::FileState::Unreadable)
    return KeepUnread(path, LoadStatus::Unreadable,
                      "saved file " + file + " is there but cannot be read (" + read.error +
                          "): defaults are used, and it is not written over until it has been read");

  ReadResult result;
  // An oversized file leaves `usable` false and so takes the same way as a damaged one: it is
  // moved aside, and its size error goes into the warning.
  if (read.state == engine::FileState::TooLarge)
    result.error = "too large: " + read.error;
  else
    result = ReadPaddedRecordText(read.contents, reflect, m_limits, m_document);
  if (!result.usable) {
    std::string moveFailure;
    if (std::optional<std::string> newName = m_folder.MoveAside(path, &moveFailure)) {
      // Cleared before SetAside is returned: LoadOrCreate and RetryUnread then save at once, and
      // SaveRecord would refuse them while the path is still listed.
      MarkRead(path);
      engine::Log::Warning("saved file " + file + " cannot be read (" + result.error + "): kept as " +
                           *newName + ", defaults are used");
      return LoadStatus::SetAside;
    }
    return KeepUnread(path, LoadStatus::Damaged,
                      "saved file " + file + " cannot be read (" + result.error +
                          ") and cannot be moved aside (" + moveFailure +
                          "): defaults are used, and it is left as it is");
  }
  if (!result.badFields.empty()) return KeepReadableFields(reflect, path, result.badFields);
  // Asked before MarkRead, which erases the entry this test looks for.
  if (IsUnread(path))
    engine::Log::Info("saved file " + file + " has been read after all: its record is back");
  MarkRead(path);
  return LoadStatus::Loaded;
}

LoadStatus JsonDataSerializer::KeepUnread(std::string_view path, LoadStatus status, const std::string& line) {
  // `second` is true only when the path was newly added. A file found unreadable at start and
  // again at two scene changes gives one warning, not three, even if the reason changes in
  // between.
  if (m_unread.emplace(path).second) engine::Log::Warning(line);
  return status;
}

void JsonDataSerializer::MarkRead(std::string_view path) {
  if (auto it = m_unread.find(path); it != m_unread.end()) m_unread.erase(it);
}

JsonDataSerializer::ReadResult JsonDataSerializer::ReadRecordText(std::string_view text,
                                                                  const Reflector& reflect,
                                                                  const engine::JsonLimits& limits) {
  engine::JsonDocument doc;
  return ReadRecordText(text, reflect, limits, doc);
}

JsonDataSerializer::ReadResult JsonDataSerializer::ReadRecordText(std::string_view text,
                                                                  const Reflector& reflect,
                                                                  const engine::JsonLimits& limits,
                                                                  engine::JsonDocument& doc) {
  ReadResult result;
  // On failure the parser has put its reason in `result.error`, and `usable` is still false.
  if (!doc.Parse(text, limits, result.error)) return result;
  return FillRecord(doc, reflect, std::move(result));
}

JsonDataSerializer::ReadResult JsonDataSerializer::ReadPaddedRecordText(std::string_view text,
                                                                        const Reflector& reflect,
                                                                        const engine::JsonLimits& limits,
                                                                        engine::JsonDocument& doc) {
  ReadResult result;
  if (!doc.ParsePadded(text, limits, result.error)) return result;
  return FillRecord(doc, reflect, std::move(result));
}

JsonDataSerializer::ReadResult JsonDataSerializer::FillRecord(engine::JsonDocument& doc,
                                                              const Reflector& reflect, ReadResult result) {
  // Valid JSON such as [1, 2] is turned down here, before any field of the record is touched.
  if (!doc.RootIsObject()) {
    result.error = "expected a JSON object";
    return result;
  }
  // Bad fields do not undo this: a record with one wrong type among three fields is usable with
  // one entry in badFields, and whole() is false.
  result.usable = true;
  engine::JsonReadReport report;
  engine::ReadFields(doc.root(), reflect, report);
  result.badFields = std::move(report.errors);
  return result;
}

namespace {

// "field a: why; field b: why", the first few of them: a file damaged all through must not make a
// log line as long as itself.
std::string Listed(const std::vector<std::string>& badFields) {
  // With 12 bad fields, ten are written out and the text ends in "; and 2 more"; with exactly ten
  // nothing is added.
  constexpr size_t kNamed = 10;
  std::string out;
  for (size_t i = 0; i < badFields.size() && i < kNamed; ++i) {
    if (i) out += "; ";
    out += badFields[i];
  }
  if (badFields.size() > kNamed) out += "; and " + std::to_string(badFields.size() - kNamed) + " more";
  return out;
}

}  // namespace

LoadStatus JsonDataSerializer::KeepReadableFields(const Reflector& reflect, std::string_view path,
                                                  const std::vector<std::string>& badFields) {
  const std::string file(path);
  const std::string what = std::to_string(badFields.size()) + (badFields.size() == 1 ? " field" : " fields");
  std::string moveFailure;
  // Has to succeed before the write at the end, which reuses the name: the moved file then holds
  // the only copy of the bad fields.
  std::optional<std::string> newName = m_folder.MoveAside(path, &moveFailure);
  // Damaged makes Load throw the record away, so even the fields that read cleanly fall back to
  // defaults in this case.
  if (!newName) {
    // Without a copy the bad fields would be gone at the next save: the file is left as it is, unread.
    return KeepUnread(path, LoadStatus::Damaged,
                      "saved file " + file + " has " + what + " that cannot be read (" + Listed(badFields) +
                          ") and cannot be moved aside (" + moveFailure +
                          "): defaults are used, and it is left as it is");
  }
  // Needed before SaveRecord below, which would refuse the path when this load is the retry of a
  // file found unread earlier.
  MarkRead(path);
  engine::Log::Warning("saved file " + file + " has " + what + " that cannot be read (" + Listed(badFields) +
                       "): kept as " + *newName +
                       "; those fields take their defaults, every other field is loaded");
  // The readable part goes back under the old name at once, so a run that ends before its first save
  // still finds it.
  SaveRecord(reflect, path);
  // The record in memory is filled whether or not the write-back worked, so its result does not
  // change the status.
  return LoadStatus::Loaded;
}

}  // namespace vantrel
