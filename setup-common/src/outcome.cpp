#include "quorvale/setup/outcome.h"

namespace quorvale::setup {

namespace {

// Each outcome's word in the closing line and its exit code.
struct OutcomeRow {
  Outcome outcome;
  const char* word;
  int code;
};
constexpr OutcomeRow kOutcomes[] = {
    {Outcome::kNone, "failed", kExitFailed},  // ended without saying why
    {Outcome::kCompleted, "completed", kExitCompleted},
    {Outcome::kFailed, "failed", kExitFailed},
    {Outcome::kCancelled, "cancelled", kExitCancelled},
    {Outcome::kRefused, "refused", kExitRefused},
    {Outcome::kHandedOver, "handed-over", kExitCompleted},
};

const OutcomeRow& RowOf(Outcome outcome) {
  for (const auto& row : kOutcomes)
    if (row.outcome == outcome) return row;
  return kOutcomes[0];
}

}  // namespace

const char* OutcomeWord(Outcome outcome) { return RowOf(outcome).word; }

int ExitCodeOf(Outcome outcome) { return RowOf(outcome).code; }

std::string ClosingLine(const std::string& program, const ProgramOutcome& outcome) {
  std::string detail = outcome.outcome == Outcome::kNone ? "ended without saying why" : outcome.detail;
  std::string line;
  for (std::size_t i = 0; i < detail.size(); ++i) {
    const char c = detail[i];
    if (c == '\r' || c == '\n') {
      // A CR LF, or an empty line between two, is one blank.
      if (!line.empty() && line.back() != ' ') line += ' ';
      continue;
    }
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return program + ": " + OutcomeWord(outcome.outcome) + ": " + line;
}

}  // namespace quorvale::setup
