#pragma once

// The floor of the download benchmarks: the bare library calls that fetch, extract and parse one
// forecast file (libcurl into a file, libzip into memory and out to a file, one strtol pass).

#include <curl/curl.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelvara::bench {

inline size_t WriteToFile(char *data, size_t size, size_t count, void *file) {
  return std::fwrite(data, size, count, static_cast<std::FILE *>(file)) * size;
}

inline void BareFetch(const std::string &url, const std::string &path) {
  CURL *curl = curl_easy_init();
  std::FILE *file = std::fopen(path.c_str(), "wb");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (curl_easy_perform(curl) != CURLE_OK)
    std::abort();
  std::fclose(file);
  curl_easy_cleanup(curl);
}

// The bare pipeline's extraction: the one entry into memory and out to a file.
inline std::string BareExtract(const std::string &zipPath, const std::string &outPath) {
  int error = 0;
  zip_t *archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
  zip_stat_t st;
  zip_stat_index(archive, 0, 0, &st);
  std::string text(st.size, '\0');
  zip_file_t *entry = zip_fopen_index(archive, 0, 0);
  zip_fread(entry, text.data(), st.size);
  zip_fclose(entry);
  zip_discard(archive);
  std::FILE *out = std::fopen(outPath.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  std::remove(outPath.c_str());
  return text;
}

// One strtol pass over the numbers behind the header.
inline std::size_t BareParse(const char *body, std::vector<std::int16_t> &values) {
  std::size_t n = 0;
  char *end = nullptr;
  for (const char *p = body; n < values.size(); p = end) {
    const long v = std::strtol(p, &end, 10);
    if (end == p)
      break;
    values[n++] = static_cast<std::int16_t>(v);
  }
  return n;
}

inline const char *Body(const std::string &text) {
  const char *p = text.c_str();
  const auto dash = text.find("---");
  int lines = 0;
  for (std::size_t i = dash; i < text.size(); ++i)
    if (text[i] == '\n' && ++lines == 4)
      return p + i + 1;
  return p;
}

} // namespace kelvara::bench
