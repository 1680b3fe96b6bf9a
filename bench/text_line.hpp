// A text line assembled column by column, written without trailing blanks and ended with
// carriage return and line feed, as the observers' files come.
#pragma once

#include <cstdio>
#include <cstring>
#include <string_view>

namespace bench {

class TextLine {
 public:
  static constexpr int width = 96;

  TextLine() { clear(); }

  void clear() {
    std::memset(text_, ' ', sizeof text_);
    end_ = 0;
  }

  // Places `field` from column `column` on (columns count from 1).
  void put(int column, std::string_view field) {
    for (std::size_t i = 0; i < field.size() && column - 1 + static_cast<int>(i) < width; ++i) {
      text_[column - 1 + i] = field[i];
    }
    const int last = column - 1 + static_cast<int>(field.size());
    if (last > end_) end_ = last < width ? last : width;
  }

  void write(std::FILE* file) {
    int length = end_;
    while (length > 0 && text_[length - 1] == ' ') --length;
    text_[length] = '\r';
    text_[length + 1] = '\n';
    std::fwrite(text_, 1, static_cast<std::size_t>(length) + 2, file);
    clear();
  }

 private:
  char text_[width + 2];
  int end_ = 0;
};

}  // namespace bench
