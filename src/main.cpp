/*
 * Passes the arguments to App::run and returns its exit code.
 */
#include "app/widgets/App.h"

int main(int argc, char** argv) {
    return App::run(argc, argv);
}
