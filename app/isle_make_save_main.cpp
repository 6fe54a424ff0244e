// Writes a returning player's save into a data folder; the loaded-island checks run `isle` on it.
#include <cstdio>
#include <string>

#include "app/cli.h"
#include "app/live_events_seed.h"
#include "app/returning_save.h"

// Builds one options value from the command line, has MakeReturningSave write the save, then adds
// the live events and the store preorder to the folder if asked. Each step starts only after the
// one before has succeeded. A failure ends the run with status 1 and leaves what was already
// written in place.
int main(int argc, char** argv) {
    isle::app::CliArgs args;
    if (auto exit = isle::app::ParseCli(isle::app::IsleMakeSaveProgram(), argc, argv, args)) return *exit;
    const std::string& folder = args.operands.front();
    // The text is the reason for refusal; an empty one lets the run go on.
    if (std::string why = isle::app::UnwritableFolder(folder); !why.empty()) {
        std::fprintf(stderr, "isle-make-save: %s\n", why.c_str());
        return 1;
    }
    const bool liveEvents = args.Has("--live-events");
    // --live-events fixes the level at 7 even beside --level 3; with neither option the level is
    // 0.
    isle::app::ReturningSaveOptions options{.secondIslandOpen = args.Has("--island-1-open"),
                                            .offersOpen = args.Has("--offers-open"),
                                            .energyBankOpen = args.Has("--energy-bank-open"),
                                            .dailyLoopOpen = args.Has("--daily-loop-open"),
                                            .level = liveEvents ? 7 : static_cast<int>(args.Integer("--level", 0)),
                                            .cardCollector = args.Has("--card-collector"),
                                            .setCollector = args.Has("--set-collector"),
                                            .freshBackend = args.Has("--fresh-backend"),
                                            .items = args.Has("--pick-materials") ? isle::app::PICK_MATERIALS
                                                                                  : decltype(isle::app::PICK_MATERIALS){},
                                            .socialUnlocked = args.Has("--social-unlocked"),
                                            .namesFormerFriend = args.Has("--names-former-friend")};
    // Takes the options the flags have filled and replaces them whole, so it has to come before
    // the save is written.
    if (args.Has("--whale-ready")) options = isle::app::WhaleReadySave(options);
    if (!isle::app::MakeReturningSave(folder, options)) return 1;
    if (liveEvents && !isle::app::SeedLiveEvents(folder)) return 1;
    if (args.Has("--preordered") && !isle::app::AddStorePreorder(folder)) return 1;
    std::printf("isle-make-save: a returning player's save is in %s\n", folder.c_str());
    return 0;
}
