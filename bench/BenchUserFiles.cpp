// The benchmarks read the starter files beside the program as they stand, as a test reads its own
// folder: a run never copies anything into the user's own folder nor reads what the user keeps
// there, whatever benchmark creates a document.
#include "platform/files/Files.h"

namespace {

const bool g_StarterFilesInPlace = [] {
    kiv::files::setUserFilesDirectory(kiv::files::programDirectory());
    return true;
}();

} // namespace
