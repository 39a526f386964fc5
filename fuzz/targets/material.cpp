// Fuzz target: a material file, read from disk as the asset loader does.
#include "hop/platform/render/material.h"

#include <exception>
#include <string>

#include "fuzz_file.h"
#include "fuzz_target.h"

HOP_FUZZ_TARGET(material) {
    const std::string file = hopfuzz::WriteInput("material.json", input);
    try {
        hop::Material::LoadFile("materials/fuzz", file);
    } catch (const std::exception&) {
    }
}
