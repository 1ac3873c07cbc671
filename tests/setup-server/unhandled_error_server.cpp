// Server with one fault planted for server_outcome_test: its start notes
// the program completed, then raises an error no handler resumes past
// (error 5). Such an error ends the program failed, whatever was noted
// before it.
#include "quorvale/core/errors.h"
#include "quorvale/server/server_end.h"
#include "quorvale/setup/program.h"
#include "quorvale/setup/run_wizard.h"

int main(int argc, char** argv) {
  using namespace quorvale;
  setup::ProgramProfile profile = server::ServerEnd::Profile();
  profile.start = [](setup::SetupProgram& program) {
    program.NoteOutcome(setup::Outcome::kCompleted, "installed in C:\\Program Files\\Quorvale\\被控端");
    Raise(Error::kInvalidCall);
  };
  return setup::RunWizard(profile, argc, argv);
}
