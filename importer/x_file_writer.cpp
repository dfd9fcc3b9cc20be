/*
 * Writes a model as one DirectX .x text mesh. XReal formats each number with a decimal point, and
 * XMeshText merges every subset's vertices and triangles into shared lists. It then writes
 * normals, texture coordinates and a material list with one material per subset. Later subsets'
 * vertex indices are shifted past the vertices of earlier subsets, so the faces, the per-face
 * material numbers and the per-vertex blocks all line up in subset order.
 */
#include "importer/x_file_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string XReal(double value)
{
    // D3DX turns down the whole file when a material's colour or power is
    // written as an integer.
    if (!std::isfinite(value) || std::fabs(value) < 5e-7)
        return "0.0";
    char text[64];
    snprintf(text, sizeof text, "%.6f", value);
    std::string s = text;
    // Trailing zeros go but the point keeps one digit: 100 prints as 100.000000, trims to "100."
    // and gets its 0 back, while 0.25 ends as 0.25.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s += '0';
    return s;
}

std::string XMeshText(const ImportedModel& model, const std::vector<std::string>& textureFiles)
{
    size_t vertexCount = 0, faceCount = 0;
    for (const ImportedSubset& subset : model.Subsets) {
        vertexCount += subset.Vertices.size();
        faceCount += subset.Indices.size() / 3;
    }
    std::string out;
    out.reserve(vertexCount * 120 + faceCount * 40 + 4096);
    auto line = [&out](const std::string& text) {
        out += text;
        out += "\r\n";
    };
    // Items of an .x list are separated by commas, and the last one ends with a semicolon.
    auto end = [](size_t i, size_t count) { return i + 1 == count ? ";" : ","; };

    line("xof 0303txt 0032");
    line("");
    line("Mesh ImportedModel {");
    line(" " + std::to_string(vertexCount) + ";");
    size_t i = 0;
    for (const ImportedSubset& subset : model.Subsets)
        for (const ImportedVertex& v : subset.Vertices)
            line(XReal(v.Position[0]) + ";" + XReal(v.Position[1]) + ";" + XReal(v.Position[2]) + ";" + end(i++, vertexCount));
    // The face list is built once because MeshNormals repeats it: normals are per vertex, so each
    // face's normal indices equal its vertex indices.
    std::string faces = " " + std::to_string(faceCount) + ";\r\n";
    {
        size_t base = 0, f = 0;
        for (const ImportedSubset& subset : model.Subsets) {
            // Only whole triangles are written; leftover indices are dropped, matching faceCount's
            // division by 3.
            for (size_t t = 0; t + 2 < subset.Indices.size(); t += 3)
                faces += "3;" + std::to_string(base + subset.Indices[t]) + "," + std::to_string(base + subset.Indices[t + 1]) +
                         "," + std::to_string(base + subset.Indices[t + 2]) + ";" + end(f++, faceCount) + "\r\n";
            // Example: with 4 vertices in subset 0, subset 1's local index 2 is written as 6.
            base += subset.Vertices.size();
        }
    }
    out += faces;
    line("");
    line(" MeshNormals {");
    line("  " + std::to_string(vertexCount) + ";");
    i = 0;
    for (const ImportedSubset& subset : model.Subsets)
        for (const ImportedVertex& v : subset.Vertices)
            line(XReal(v.Normal[0]) + ";" + XReal(v.Normal[1]) + ";" + XReal(v.Normal[2]) + ";" + end(i++, vertexCount));
    out += faces;
    line(" }");
    line("");
    line(" MeshTextureCoords {");
    line("  " + std::to_string(vertexCount) + ";");
    i = 0;
    for (const ImportedSubset& subset : model.Subsets)
        for (const ImportedVertex& v : subset.Vertices)
            line(XReal(v.Uv[0]) + ";" + XReal(v.Uv[1]) + ";" + end(i++, vertexCount));
    line(" }");
    line("");
    line(" MeshMaterialList {");
    line("  " + std::to_string(model.Subsets.size()) + ";");
    line("  " + std::to_string(faceCount) + ";");
    {
        size_t f = 0;
        std::string row;
        for (size_t s = 0; s < model.Subsets.size(); ++s)
            for (size_t t = 0; t + 2 < model.Subsets[s].Indices.size(); t += 3) {
                row += std::to_string(s) + end(f++, faceCount);
                // Forty face material numbers go on each line to keep lines short.
                if (f % 40 == 0) {
                    line(row);
                    row.clear();
                }
            }
        if (!row.empty())
            line(row);
    }
    for (size_t s = 0; s < model.Subsets.size(); ++s) {
        const ImportedMaterial& m = model.Subsets[s].Material;
        double emissive[3];
        for (int k = 0; k < 3; ++k)
            emissive[k] = std::min(1.0, static_cast<double>(m.Emissive[k]) + 0.25 * m.Diffuse[k]);
        line("");
        line("  Material Material" + std::to_string(s) + " {");
        line("   " + XReal(m.Diffuse[0]) + ";" + XReal(m.Diffuse[1]) + ";" + XReal(m.Diffuse[2]) + ";" + XReal(m.Diffuse[3]) + ";;");
        // The power is fixed, and the specular colour on the next line is black.
        line("   " + XReal(8.0) + ";");
        line("   0.0;0.0;0.0;;");
        line("   " + XReal(emissive[0]) + ";" + XReal(emissive[1]) + ";" + XReal(emissive[2]) + ";;");
        // A texture is written only when the image index lies inside textureFiles and names a
        // file.
        if (m.Image >= 0 && m.Image < static_cast<int>(textureFiles.size()) && !textureFiles[m.Image].empty()) {
            line("   TextureFilename {");
            line("    \"" + textureFiles[m.Image] + "\";");
            line("   }");
        }
        line("  }");
    }
    line(" }");
    line("}");
    return out;
}
