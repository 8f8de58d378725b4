#include "screens/screens.h"

int main() { return run_talvern(); }
