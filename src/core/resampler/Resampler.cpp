#include "core/resampler/Resampler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
const double pi = 3.14159265358979323846;

double Sinc(double x)
{
    if (std::fabs(x) < 1e-9)
        return 1.0;
    return std::sin(pi * x) / (pi * x);
}
}

double Resampler::Kernel(double x)
{
    if (std::fabs(x) >= Lobes)
        return 0.0;
    return Sinc(x) * Sinc(x / Lobes);
}

std::vector<Resampler::Contributors> Resampler::Axis(int source, int destination, float filterScale)
{
    double scale = double(destination) / source;
    // How far the kernel reaches, in source pixels, and the factor from a source distance to the
    // kernel's argument.
    double reach = Lobes * double(filterScale);
    double toKernel = 1.0 / double(filterScale);
    if (scale < 1.0)
    {
        reach /= scale;
        toKernel *= scale;
    }

    std::vector<Contributors> result(static_cast<size_t>(destination));
    std::vector<double> weights;
    for (int i = 0; i < destination; ++i)
    {
        double centre = (i + 0.5) / scale - 0.5;
        int left = int(std::floor(centre - reach));
        int right = int(std::ceil(centre + reach));
        int first = std::clamp(left, 0, source - 1);
        int last = std::clamp(right, 0, source - 1);
        weights.assign(size_t(last - first + 1), 0.0);
        double total = 0.0;
        for (int j = left; j <= right; ++j)
        {
            double weight = Kernel((centre - j) * toKernel);
            if (weight == 0.0)
                continue;
            weights[size_t(std::clamp(j, 0, source - 1) - first)] += weight;
            total += weight;
        }
        // The centre tap alone has weight near 1, so the total is never near 0; guard all the same.
        if (std::fabs(total) < 1e-12)
        {
            weights.assign(weights.size(), 0.0);
            weights[size_t(std::clamp(int(std::lround(centre)), first, last) - first)] = 1.0;
            total = 1.0;
        }
        Contributors &c = result[size_t(i)];
        c.first = first;
        c.weights.resize(weights.size());
        for (size_t k = 0; k < weights.size(); ++k)
            c.weights[k] = float(weights[k] / total);
    }
    return result;
}

Resampler::Resampler(int sourceW, int sourceH, int destinationW, int destinationH, int channelCount,
    float filterScale) :
    sourceWidth(sourceW),
    sourceHeight(sourceH),
    destinationWidth(destinationW),
    destinationHeight(destinationH),
    channels(channelCount)
{
    if (sourceWidth < 1 || sourceHeight < 1 || destinationWidth < 1 || destinationHeight < 1 || channels < 1 ||
        !(filterScale > 0.0f))
        throw std::invalid_argument("Resampler: invalid size");
    columns = Axis(sourceWidth, destinationWidth, filterScale);
    rows = Axis(sourceHeight, destinationHeight, filterScale);
    output.resize(size_t(destinationWidth) * size_t(channels));
}

bool Resampler::PutLine(const float *row)
{
    if (rowsFed >= sourceHeight)
        return false;
    // Rows fed after the last destination row is out are needed by nothing.
    if (rowsDone >= destinationHeight)
    {
        ++rowsFed;
        return true;
    }
    std::vector<float> resampled(size_t(destinationWidth) * size_t(channels), 0.0f);
    for (int x = 0; x < destinationWidth; ++x)
    {
        const Contributors &c = columns[size_t(x)];
        float *out = &resampled[size_t(x) * size_t(channels)];
        for (size_t k = 0; k < c.weights.size(); ++k)
        {
            const float *in = row + (size_t(c.first) + k) * size_t(channels);
            for (int ch = 0; ch < channels; ++ch)
                out[ch] += in[ch] * c.weights[k];
        }
    }
    held.push_back(std::move(resampled));
    ++rowsFed;
    return true;
}

const float *Resampler::GetLine()
{
    if (rowsDone >= destinationHeight)
        return nullptr;
    const Contributors &c = rows[size_t(rowsDone)];
    if (rowsFed <= c.Last())
        return nullptr;

    std::fill(output.begin(), output.end(), 0.0f);
    for (size_t k = 0; k < c.weights.size(); ++k)
    {
        const std::vector<float> &in = held[size_t(c.first) + k - size_t(firstHeld)];
        float weight = c.weights[k];
        for (size_t s = 0; s < output.size(); ++s)
            output[s] += in[s] * weight;
    }
    // Written so that a NaN (from a NaN fed in) comes out as 0 rather than passing through.
    for (float &sample : output)
        sample = sample > 0.0f ? (sample < 1.0f ? sample : 1.0f) : 0.0f;

    ++rowsDone;
    // The first source row each destination row needs never goes down, so rows below the next one's
    // first are finished with.
    int keepFrom = rowsDone < destinationHeight ? rows[size_t(rowsDone)].first : rowsFed;
    while (firstHeld < keepFrom && !held.empty())
    {
        held.pop_front();
        ++firstHeld;
    }
    return output.data();
}
