#pragma once

// Every text that `Image::errorMessage` can point to.

namespace rarez::errors {

inline constexpr char kUninitialized[] = "Uninitialized image";
inline constexpr char kNoType[] = "Image has no type";
inline constexpr char kUnidentifiedFormat[] = "Unidentified image format";
inline constexpr char kNoDecoder[] = "Cannot decode this image format in this build";
inline constexpr char kInvalidFlags[] = "Invalid image decoding flags";
inline constexpr char kDecodingFailed[] = "Image decoding failed";
inline constexpr char kIOFailure[] = "I/O failure while decoding image";
inline constexpr char kAllocationFailure[] = "Allocation failure while decoding image";
inline constexpr char kInvalidComponentCount[] = "Invalid number of component for image";
inline constexpr char kTooLarge[] = "Can't have an image that exceeds Rarez size limitations";
inline constexpr char kUnsupportedConversion[] = "Unsupported image pixel type conversion";
inline constexpr char kOutOfMemory[] = "Out of memory";

}  // namespace rarez::errors
