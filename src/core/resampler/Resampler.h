#pragma once
// A separable image resampler: resizes a picture of interleaved float channels with a windowed-sinc
// (Lanczos) kernel, first along each row as the row arrives, then down the columns. Source rows are fed
// one at a time, and each destination row is handed out as soon as every source row it needs is in, so
// only the filter's window of rows is held at once. Edges are clamped (samples beyond an edge repeat
// the edge sample), each destination sample's weights sum to 1, and results are limited to 0..1.
#include <deque>
#include <vector>

class Resampler
{
public:
    static constexpr int Lobes = 12;

    // filterScale below 1 sharpens: the kernel is taken at the source distance divided by it. When
    // shrinking, the kernel is also stretched by the shrink factor so that every source pixel counts.
    // Throws std::invalid_argument for a side below 1, a channel count below 1 or a non-positive scale.
    Resampler(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight, int channels,
        float filterScale);

    // Feeds the next source row of sourceWidth x channels samples. False once every row has been fed.
    bool PutLine(const float *row);
    // The next finished destination row (destinationWidth x channels samples), valid until the next call
    // on this object, or null when the next row still needs source rows that have not been fed.
    const float *GetLine();

    // The kernel: sinc(x) x sinc(x / Lobes) inside |x| < Lobes, 0 beyond.
    static double Kernel(double x);

private:
    // The source samples that make one destination sample: a run of consecutive source indices (edges
    // clamped, so repeated edge samples are merged into one weight) and their normalised weights.
    struct Contributors
    {
        int first;
        std::vector<float> weights;
        int Last() const { return first + int(weights.size()) - 1; }
    };

    static std::vector<Contributors> Axis(int source, int destination, float filterScale);

    int sourceWidth, sourceHeight, destinationWidth, destinationHeight, channels;
    std::vector<Contributors> columns, rows;
    // Horizontally resampled source rows still needed, the first of them being source row firstHeld.
    std::deque<std::vector<float>> held;
    int firstHeld = 0;
    int rowsFed = 0;
    int rowsDone = 0;
    std::vector<float> output;
};
