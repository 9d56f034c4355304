/*
 * Keeps the single run record and the list of its followers, decides which commands the current
 * phase permits, and tells followers of a phase change in the order they were constructed.
 */
#include "print_object/print_run.h"

#include <algorithm>
#include <vector>

namespace quenda::print_object {
namespace {

std::vector<TRunFollower*>& Followers() {
  static std::vector<TRunFollower*> followers;
  return followers;
}

}  // namespace

TPrintRun& PrintRun() {
  static TPrintRun run;
  return run;
}

bool RunAllows(TRunCommand command) {
  const TRunPhase phase = PrintRun().Phase;
  switch (command) {
    case TRunCommand::StartRun:
      return phase == TRunPhase::Idle;
    case TRunCommand::PrintPages:
    case TRunCommand::ShowPage:
      break;
  }
  // ShowPage and PrintPages are refused only while Printing, so both pass in Recording, where
  // StartRun fails.
  return phase != TRunPhase::Printing;
}

void SetRunPhase(TRunPhase phase) {
  // Setting the phase already held tells nobody.
  if (PrintRun().Phase == phase)
    return;
  PrintRun().Phase = phase;
  // A follower may go away while it is told (a window closed by its change): a copy is walked.
  const std::vector<TRunFollower*> followers = Followers();
  for (TRunFollower* follower : followers) {
    // Looked up in the live list, because an earlier callback may have destroyed this follower
    // since the copy was made.
    if (std::find(Followers().begin(), Followers().end(), follower) != Followers().end())
      follower->FChanged();
  }
}

TRunFollower::TRunFollower(std::function<void()> changed) : FChanged(std::move(changed)) {
  Followers().push_back(this);
}

TRunFollower::~TRunFollower() {
  std::erase(Followers(), this);
}

}  // namespace quenda::print_object
