#pragma once

#include <QIcon>
#include <QPixmap>

// The 16 x 16 pictures of the directory tree, drawn rather than loaded: images 0..7 stand for
// the directory types (Config, System, Arm, Meter, Product, Recipe, Bay A, Bay B), images
// 8..15 for a section of each of them.
class TreeImages {
public:
    static constexpr int kSize = 16;
    static constexpr int kCount = 16;

    // The picture of an image number; an empty pixmap outside 0..15.
    static QPixmap Pixmap(int image);
    static QIcon Icon(int image);

private:
    static QPixmap draw(int image);
};
