// Where a studio model's textures go, recorded: the image files it names and the ids
// it uploads pictures under (each picture checked to hold width x height RGB pixels).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/StudioModelFile.h"

class RecordingStudioTextureSink : public IStudioTextureSink {
public:
    int ImageTexture(const char* name) override
    {
        images.push_back(name);
        return imageId;
    }
    void Upload(int id, int width, int height, const std::vector<std::uint8_t>& rgb) override
    {
        uploads.push_back(id);
        EXPECT_EQ(rgb.size(), std::size_t(width) * height * 3);
    }
    // The slot every image file gets.
    int imageId = 42;
    std::vector<std::string> images;
    std::vector<int> uploads;
};
