#pragma once

#include "state/save/local_save_data.h"

#include <stdexcept>

/// The binary save: a module record in the MS-NRBF stream format, with class records of our own types only. The reader
/// accepts exactly what the writer makes, checks every length against the input and answers `FormatError` otherwise.
namespace Tolbarrows::Data::Local::Nrbf {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The library that every class record names.
inline constexpr std::string_view libraryName = "Tolbarrows.Data";

/// The live tree, the module's name and its written lists; leaves of the tree are referenced from the lists.
std::string WriteSaveData(const LocalSaveData& data);
LocalSaveData ReadSaveData(std::string_view bytes);

} // namespace Tolbarrows::Data::Local::Nrbf
