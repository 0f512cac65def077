// A program that loads libDavUvavX.so and does nothing else, carrying the version record of
// korvane 2.3.0.9, so a test sees what loading and unloading the library leave in the store.
#include "DavUvavX.h"

int main()
{
    return VC_Version() > 0 ? 0 : 1;
}
