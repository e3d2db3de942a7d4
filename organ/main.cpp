// Orvial Orgel: starts the keyboard window and ends when it is closed. It writes nothing to
// its console, so no console is ever shown.
#include "organ.h"

int main(int, char**, char**) {
    orvorgel::registerProgramIcon(orvorgel::programInstance());
    return orvorgel::runOrgan();
}
