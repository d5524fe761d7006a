#pragma once
// The gallery: every control of the library in its main variants, on one window.

#include <QWidget>

class GalleryWindow : public QWidget {
    Q_OBJECT
public:
    explicit GalleryWindow(QWidget* parent = nullptr);

private:
    void AddButtons();
    void AddPictureSheet();
    void AddFrames();
    void AddLabels();
    void AddProgress();
    void AddStitchesAndTabPage();
};
