#pragma once
// A fresh, empty registry store for each test: NV_REGISTRY_DIR points at a
// temporary folder holding both root files.

#include "common/NVRegistryParams.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class TempRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        qputenv("NV_REGISTRY_DIR", QFile::encodeName(folder_.path()));
        nv::mNVRegistryParams::ResetDataBasePathCache();
    }
    void TearDown() override { nv::mNVRegistryParams::ResetDataBasePathCache(); }

    QString Folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};
