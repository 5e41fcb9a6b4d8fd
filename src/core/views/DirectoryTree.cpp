/*
 * Builds the tree nodes from the document's directory list in its order: each directory becomes a
 * node with its sections that hold records as first children, arms go at the top, and meters and
 * products are hung below the arm items already built. LayoutOf takes the counts that decide this
 * shape, so a caller can compare two layouts before rebuilding.
 */
#include "views/DirectoryTree.h"

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"

namespace velquist {

namespace {

void addSections(DirectoryTree::Node& node)
{
    for (CSubdirectory* s : node.directory->Sections()) {
        if (s->RecordCount() == 0)
            continue;
        DirectoryTree::Node child;
        child.label = s->Name();
        child.directory = node.directory;
        child.section = s;
        child.arm = node.arm;
        // Section images follow the eight directory images: a section of a type-2 directory gets
        // image 10.
        child.image = node.directory->Type() + 8;
        node.children.push_back(std::move(child));
    }
}

DirectoryTree::Node directoryNode(CDirectory* dir, std::string label, int arm)
{
    DirectoryTree::Node node;
    node.label = std::move(label);
    node.directory = dir;
    node.arm = arm;
    node.image = dir->Type();
    addSections(node);
    return node;
}

} // namespace

DirectoryTree::Layout DirectoryTree::LayoutOf(const CTarn3Doc& doc)
{
    Layout l;
    l.configuredArms = doc.ConfiguredArms();
    l.baysInUse = doc.BaysInUse();
    l.meters.assign(doc.MetersPerArm().begin(), doc.MetersPerArm().end());
    l.products.assign(doc.ProductsPerArm().begin(), doc.ProductsPerArm().end());
    return l;
}

std::vector<DirectoryTree::Node> DirectoryTree::Build(const CTarn3Doc& doc)
{
    std::vector<Node> top;
    // Index of each arm's item in `top`, so meters and products can be hung below it.
    std::vector<int> armItem(CTarn3Doc::kArms, -1);
    const int arms = std::min(doc.ConfiguredArms(), CTarn3Doc::kArms);

    // Order matters: a meter seen before its arm, or a product before that arm's meters, finds no
    // parent item and is left out.
    for (const auto& owned : doc.Directories()) {
        CDirectory* dir = owned.get();
        switch (dir->Type()) {
        case CDirectory::Arm: {
            const int arm = dir->InstanceIndex();
            if (arm >= arms)
                break;
            armItem[std::size_t(arm)] = int(top.size());
            // With one configured arm the plain name is used, otherwise the display name; meters
            // and products follow the same rule by their count on the arm.
            top.push_back(directoryNode(dir, arms == 1 ? dir->Name() : dir->DisplayName(), arm));
            break;
        }
        case CDirectory::Meter:
            // One meter directory serves every arm: it is added under each arm item whose meter
            // count exceeds its instance index.
            for (int arm = 0; arm < arms; ++arm) {
                const int meters = doc.MetersPerArm()[std::size_t(arm)];
                if (armItem[std::size_t(arm)] < 0 || dir->InstanceIndex() >= meters)
                    continue;
                top[std::size_t(armItem[std::size_t(arm)])].children.push_back(
                    directoryNode(dir, meters == 1 ? dir->Name() : dir->DisplayName(), arm));
            }
            break;
        case CDirectory::Product:
            for (int arm = 0; arm < arms; ++arm) {
                const int products = doc.ProductsPerArm()[std::size_t(arm)];
                const int p = dir->InstanceIndex();
                if (armItem[std::size_t(arm)] < 0 || p >= products)
                    continue;
                Node& armNode = top[std::size_t(armItem[std::size_t(arm)])];
                // The arm's meter items follow its sections among its children.
                std::vector<Node*> meterItems;
                for (Node& child : armNode.children)
                    if (!child.section && child.directory->Type() == CDirectory::Meter)
                        meterItems.push_back(&child);
                if (meterItems.empty())
                    continue;
                const int meters = int(meterItems.size());
                // Products are spread over the arm's meter items by index, the last meter taking
                // the rest: with 3 meters product 1 goes under meter 1 and product 4 under meter
                // 2; with one meter all go under it.
                const int meter = meters < 2 ? 0 : std::min(p, meters - 1);
                meterItems[std::size_t(meter)]->children.push_back(
                    directoryNode(dir, products == 1 ? dir->Name() : dir->DisplayName(), arm));
            }
            break;
        case CDirectory::BayA:
            if (doc.BaysInUse() >= 1)
                top.push_back(directoryNode(dir, dir->Name(), 0));
            break;
        case CDirectory::BayB:
            if (doc.BaysInUse() >= 2)
                top.push_back(directoryNode(dir, dir->Name(), 0));
            break;
        default: top.push_back(directoryNode(dir, dir->Name(), 0)); break;
        }
    }
    return top;
}

} // namespace velquist
