// Fuzz target: a mesh file, read from disk as the asset loader does.
#include "hop/platform/render/mesh.h"

#include <exception>
#include <string>

#include "fuzz_file.h"
#include "fuzz_target.h"

HOP_FUZZ_TARGET(mesh) {
    const std::string file = hopfuzz::WriteInput("mesh.json", input);
    try {
        hop::Mesh::LoadFile(file);
    } catch (const std::exception&) {
    }
}
