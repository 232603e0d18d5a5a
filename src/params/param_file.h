// SEND and GET with the FILE target: the whole parameter set to and from a parameter file
// that the operator picks (format in params/param_file_format.h).
#pragma once

namespace velmora {

// Asks for a file and writes the panels' parameters to it. The file is replaced as a whole
// or not at all; a failure is reported with the file and the reason.
void SendParaToFile();
// Asks for a file, reads it and shows its parameters on all panels. A file that cannot be
// read, is not exactly a parameter file, or holds a value the pages cannot show (a mode
// outside its ring, say) is reported (file, first bad line, and for a value what its
// parameter allows) and changes nothing: pp, the variables and the panels stay as they were.
void ReadParaFromFile();

}  // namespace velmora
