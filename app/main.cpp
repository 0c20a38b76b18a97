/*
 * Hands the command line to the engine's application entry and returns its exit code.
 */
#include "engine/app/App.h"

int main(int argc, char** argv) { return eng::app::Main(argc, argv); }
