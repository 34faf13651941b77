#pragma once
// Control places are given in twips; the screen has 15 twips to the pixel.

#include <QRect>
#include <QSize>
#include <QWidget>

namespace hexlet {

constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}
inline void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsRect(left, top, width, height));
}

}  // namespace hexlet
