/*
 * Opens a file stream directly from a std::string path, emptying it.
 */
#include <fstream>
#include <string>

void Dump(const std::string& modelPath) {
    std::ofstream out(modelPath);
}
