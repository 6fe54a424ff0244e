// Writes a returning player's save into a data folder; the loaded-island check runs `isle` on it.
#include <cstdio>

#include "app/returning_save.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::puts("usage: isle-make-save DATA_DIR");
        return 2;
    }
    if (!isle::app::MakeReturningSave(argv[1])) return 1;
    std::printf("isle-make-save: a returning player's save is in %s\n", argv[1]);
    return 0;
}
