#include "app/lib.hpp"

int main() { korvane::app::run(); }
