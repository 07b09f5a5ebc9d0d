// The maker's contact data, shown by the about window. The addresses are
// placeholders under a reserved example domain until the maker gives real ones.
#pragma once

namespace kivanor {

inline constexpr char kMakerEmail[] = "info@kivanor.example";
inline constexpr char kMakerWebText[] = "www.kivanor.example";     // as the about window shows it
inline constexpr char kMakerWebUrl[] = "https://www.kivanor.example/";  // what a click on it opens

}  // namespace kivanor
