// Registers the overlay's components with the program, whether or not other code names them.

#include "app/devtools/qa_tool.h"
