/*
 * Holds baked light as nine spherical harmonic colours per probe, reads and writes them as text,
 * and blends the probes near a point. `LoadFile` and `Write` share one layout, a line of thirty
 * numbers per probe. `At` mixes the nearest probes with the flat ambient, and the result is read
 * for a direction by `Evaluate` or handed over through `ForShader`. `Basis` fixes the order of the
 * terms, on which the baked files and the shader both depend.
 */
#include "platform/render/light_probes.h"

#include "platform/core/text.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr std::string_view header = "# crewmoor light probes 1\n";
constexpr int numbersPerProbe = 3 + 9 * 3;
// The probes that light a point: enough to blend across a room without reaching far into the next.
constexpr std::size_t blended = 4;
// Probes farther than this light nothing; the flat ambient stands in for those missing, so the light fades to it.
constexpr float reach = 6;

} // namespace

// `normal` must have unit length, as `Basis` expects.
Vector3 ProbeHarmonics::Evaluate(Vector3 normal) const {
    const std::array<float, 9> basis = Basis(normal);
    Vector3 sum(0);
    for (std::size_t index = 0; index < terms.size(); ++index)
        sum += terms[index] * basis[index];
    return sum;
}

// Only the constant term is set, so the light is the same from any direction. Dividing by the
// basis value cancels the multiplication in `Evaluate`: 0.282095 ambient is stored as 1 and comes
// back as 0.282095.
ProbeHarmonics ProbeHarmonics::Flat(Vector3 ambient) {
    ProbeHarmonics flat;
    flat.terms[0] = ambient / Basis(Vectors::up)[0];
    return flat;
}

// `d` must be a unit vector: the term with `3 * d.z * d.z - 1` has already used that its squares
// add up to 1. Changing the order or a factor changes the meaning of files already baked.
std::array<float, 9> ProbeHarmonics::Basis(Vector3 d) {
    // The real spherical harmonics of bands 0 to 2, in the order that `ForShader` and the lit shader share.
    return {0.282095f,
            0.488603f * d.y,
            0.488603f * d.z,
            0.488603f * d.x,
            1.092548f * d.x * d.y,
            1.092548f * d.y * d.z,
            0.315392f * (3 * d.z * d.z - 1),
            1.092548f * d.x * d.z,
            0.546274f * (d.x * d.x - d.y * d.y)};
}

std::array<Vector3, 9> ProbeHarmonics::ForShader() const {
    // The constant factors of `Basis` in the same order. Multiplying them in here leaves only the
    // products of the normal's components to the shader, so a change in one list needs the same
    // change in the other.
    constexpr std::array<float, 9> constants{0.282095f, 0.488603f, 0.488603f, 0.488603f, 1.092548f,
                                             1.092548f, 0.315392f, 1.092548f, 0.546274f};
    std::array<Vector3, 9> scaled;
    for (std::size_t index = 0; index < terms.size(); ++index)
        scaled[index] = terms[index] * constants[index];
    return scaled;
}

std::string FieldType<ProbeHarmonics>::Name() {
    return "ProbeHarmonics";
}

void FieldType<ProbeHarmonics>::Read(ProbeHarmonics& field, const ContentValue& value) {
    const std::vector<ContentValue> items = value.Items();
    // Checked before anything is written, so a list of the wrong length leaves `field` as it was.
    if (items.size() != field.terms.size()) {
        value.Fail("a probe's light is nine colours, [r, g, b] each");
        return;
    }
    for (std::size_t index = 0; index < items.size(); ++index)
        FieldType<Vector3>::Read(field.terms[index], items[index]);
}

std::string FieldType<ProbeHarmonics>::Print(const ProbeHarmonics& field) {
    std::string text;
    for (const Vector3& term : field.terms)
        text += (text.empty() ? "" : ", ") + FieldType<Vector3>::Print(term);
    return "[" + text + "]";
}

Shared<Asset> LightProbes::LoadFile(const std::string& name) {
    const std::string text = Content::ReadFile(name);
    const Shared<LightProbes> probes = MakeShared<LightProbes>();
    // Faults are gathered over the whole file and thrown together, so one load shows each bad
    // line. No probes are returned if there is any fault.
    std::vector<std::string> faults;
    int lineNumber = 0;
    for (const std::string& line : Strings::Split(text, '\n')) {
        ++lineNumber;
        const std::string_view trimmed = Strings::Trim(line);
        if (trimmed.empty() || trimmed.starts_with('#'))
            continue;
        std::vector<float> numbers;
        for (const std::string& word : Strings::Split(trimmed, ' '))
            if (!word.empty()) {
                const std::optional<float> number = Strings::ParseFloat(word);
                // A word that is no finite number still takes its place as NAN, so the single
                // check below catches both a wrong count and a bad number.
                numbers.push_back(number && std::isfinite(*number) ? *number : NAN);
            }
        if (numbers.size() != numbersPerProbe || std::ranges::any_of(numbers, [](float n) { return std::isnan(n); })) {
            faults.push_back(fmt::format("{}:{}: a probe is {} numbers: its position, then its nine colours", name,
                                         lineNumber, numbersPerProbe));
            continue;
        }
        probes->positions.Add(Vector3(numbers[0], numbers[1], numbers[2]));
        ProbeHarmonics& light = probes->bakedProbes.Add({});
        for (std::size_t term = 0; term < light.terms.size(); ++term)
            light.terms[term] = Vector3(numbers[3 + term * 3], numbers[4 + term * 3], numbers[5 + term * 3]);
    }
    if (!faults.empty()) {
        std::string joined;
        for (const std::string& fault : faults)
            joined += (joined.empty() ? "" : "\n") + fault;
        throw ContentError(joined);
    }
    return probes;
}

std::string LightProbes::Write() const {
    std::string text(header);
    text += "# A line for each probe: its position in metres, then its nine terms as linear r g b.\n";
    for (int index = 0; index < Count(); ++index) {
        const Vector3 at = positions[index];
        text += fmt::format("{:.3f} {:.3f} {:.3f}", at.x, at.y, at.z);
        // A position without light gets zeros, which keeps its line at the thirty numbers that
        // `LoadFile` asks for.
        const ProbeHarmonics light = index < bakedProbes.Count() ? bakedProbes[index] : ProbeHarmonics{};
        for (const Vector3& term : light.terms)
            text += fmt::format("  {:.5f} {:.5f} {:.5f}", term.x, term.y, term.z);
        text += '\n';
    }
    return text;
}

ProbeHarmonics LightProbes::At(Vector3 point, Vector3 flatAmbient) const {
    // Taking the smaller count keeps both lists in range even if they differ in length.
    const int usable = std::min(positions.Count(), bakedProbes.Count());
    if (usable == 0)
        return ProbeHarmonics::Flat(flatAmbient);
    std::array<std::pair<float, int>, blended> nearest;
    std::size_t found = 0;
    for (int index = 0; index < usable; ++index) {
        const Vector3 offset = positions[index] - point;
        const std::pair<float, int> candidate{glm::dot(offset, offset), index};
        if (candidate.first > reach * reach)
            continue;
        // `nearest` stays sorted with the farthest last, so once it is full a new candidate only
        // has to beat that one. Equal distances are settled by the lower index, which makes the
        // choice repeatable.
        if (found < blended)
            nearest[found++] = candidate;
        else if (candidate < nearest[blended - 1])
            nearest[blended - 1] = candidate;
        else
            continue;
        std::sort(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(found));
    }
    constexpr float onTop = 1e-8f;
    ProbeHarmonics blend;
    float total = 0;
    if (found < blended) {
        // Each empty place counts as a probe at full reach that holds the flat ambient. With one
        // probe 2 m away, it weighs 1/4 and the three empty places 3/36, so the probe gives 75% of
        // the light and the ambient 25%. With no probe in reach the result is the flat ambient.
        const float weight = static_cast<float>(blended - found) / (reach * reach);
        blend = ProbeHarmonics::Flat(flatAmbient);
        for (Vector3& term : blend.terms)
            term *= weight;
        total = weight;
    }
    for (std::size_t at = 0; at < found; ++at) {
        const auto [distanceSquared, index] = nearest[at];
        // Right on a probe the inverse square would divide by zero, so its light is returned
        // alone.
        if (distanceSquared < onTop)
            return bakedProbes[index];
        const float weight = 1 / distanceSquared;
        for (std::size_t term = 0; term < blend.terms.size(); ++term)
            blend.terms[term] += bakedProbes[index].terms[term] * weight;
        total += weight;
    }
    // `total` is above zero here: either a place was empty or at least one probe added its weight.
    for (Vector3& term : blend.terms)
        term /= total;
    return blend;
}

std::string LightProbes::Validate() const {
    if (bakedProbes.Count() != positions.Count())
        return fmt::format("{} probe positions but the light of {}: each position has its own", positions.Count(),
                           bakedProbes.Count());
    return {};
}

// Skinned meshes and whatever hangs under a rigid body count as moving. The second test matches
// the bake, whose rays pass through such bodies.
bool LitByProbes(const Renderer& renderer) {
    return dynamic_cast<const SkinnedMeshRenderer*>(&renderer) || renderer.Owner().FindInParent<Rigidbody>();
}

} // namespace Engine
