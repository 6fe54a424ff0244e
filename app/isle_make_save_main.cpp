// Writes a returning player's save into a data folder; the loaded-island checks run `isle` on it.
#include <cstdio>
#include <string>

#include "app/returning_save.h"

int main(int argc, char** argv) {
    const bool islandOneOpen = argc == 3 && std::string(argv[1]) == "--island-1-open";
    if (argc != 2 && !islandOneOpen) {
        std::puts("usage: isle-make-save [--island-1-open] DATA_DIR");
        return 2;
    }
    const char* folder = argv[argc - 1];
    if (!isle::app::MakeReturningSave(folder, islandOneOpen)) return 1;
    std::printf("isle-make-save: a returning player's save is in %s\n", folder);
    return 0;
}
