/*
 * Builds MFT records byte by byte, sometimes corrupts one field, and checks what ParseMftRecord
 * makes of them. The tests pin down two kinds of outcome: a bad header makes the parse return
 * false, while a bad fixup, runlist, attribute or name still returns true and shows up in flags,
 * issues or missing entries. Most records come from MftRecordBuilder, and fields are then
 * overwritten at their on-disk offsets. The last tests call the attribute decoders and the bit and
 * text helpers directly on raw buffers.
 */
#include "engine/ntfs/mft_record.h"

#include <gtest/gtest.h>

#include "tests/support/bytes_writer.h"
#include "tests/support/ntfs_builder.h"

namespace qorvex {
namespace {

using testing::MftRecordBuilder;
using testing::PutLe16;
using testing::PutLe32;

// The record number fills the low 48 bits and the sequence number the high 16, so Ref(5) is
// 0x0001000000000005.
constexpr std::uint64_t Ref(std::uint64_t record, std::uint64_t sequence = 1) { return record | (sequence << 48); }

TEST(MftRecord, FixupsRestoreTheSectorTails) {
  MftRecordBuilder builder(1024);
  builder.InUse().FileName(Ref(5), L"file.txt");
  std::vector<std::uint8_t> bytes = builder.Build();
  MftRecordInfo info;
  ASSERT_TRUE(ParseMftRecord(bytes, 40, kNtfsFixupStride, &info, nullptr));
  EXPECT_TRUE(info.fixup_ok);
  EXPECT_EQ(info.record_number, 40u);
  EXPECT_TRUE(info.in_use);
  EXPECT_FALSE(info.is_directory);
  EXPECT_FALSE(info.has_base);
  EXPECT_EQ(ReadLe16(ByteSpan(bytes), 6), 3);  // C = 1024 / 512 + 1

  // A value in the last word of the first stride comes back from the array.
  std::vector<std::uint8_t> value(600, 0);
  // A 600-byte value in a 1024-byte record must start at or before offset 424, so it covers bytes
  // 510 and 511, the tail that the fixup replaces. The counting pattern makes a tail left
  // unrestored show up as a difference in the comparison below.
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<std::uint8_t>(i);
  MftRecordBuilder resident(1024);
  resident.InUse().Resident(kAttrData, value);
  const auto with_data = resident.Build();
  ASSERT_TRUE(ParseMftRecord(with_data, 41, kNtfsFixupStride, &info, nullptr));
  EXPECT_TRUE(info.fixup_ok);
  EXPECT_EQ(info.resident_data, value);
}

TEST(MftRecord, AWrongTailFailsTheFixupButStillDecodes) {
  auto bytes = MftRecordBuilder(1024).InUse().FileName(Ref(5), L"a").Build();
  const auto untouched = bytes;
  // Byte 1022 belongs to the last word of the second 512-byte stride. Flipping its bits makes that
  // word differ from the update sequence number expected there.
  bytes[1022] ^= 0xFF;
  MftRecordInfo info;
  ASSERT_TRUE(ParseMftRecord(bytes, 1, kNtfsFixupStride, &info, nullptr));
  EXPECT_FALSE(info.fixup_ok);
  // The attributes are still decoded after a failed fixup, so a caller has to look at fixup_ok
  // itself; the return value does not tell.
  ASSERT_EQ(info.file_names.size(), 1u);
  EXPECT_EQ(info.file_names[0].name, L"a");
  // The caller's bytes stay as read.
  EXPECT_EQ(bytes[1022], untouched[1022] ^ 0xFF);
}

TEST(MftRecord, FixupCountMustCoverTheRecord) {
  // A 4096-byte record uses 512-byte strides too: 9 words.
  const auto bytes = MftRecordBuilder(4096).InUse().Build(512);
  MftRecordInfo info;
  ASSERT_TRUE(ParseMftRecord(bytes, 1, kNtfsFixupStride, &info, nullptr));
  EXPECT_TRUE(info.fixup_ok);
  // Read with a 4096-byte stride the count no longer fits.
  ASSERT_TRUE(ParseMftRecord(bytes, 1, 4096, &info, nullptr));
  // A 4096-byte stride calls for 4096 / 4096 + 1 = 2 words, but the record states 9. A count that
  // is larger than needed therefore fails just as a smaller one does.
  EXPECT_FALSE(info.fixup_ok);

  auto zero_count = MftRecordBuilder(1024).InUse().Build();
  // Offset 6 holds the number of words in the update sequence array, and a count of zero leaves
  // not even the sequence number itself.
  PutLe16(zero_count, 6, 0);
  ASSERT_TRUE(ParseMftRecord(zero_count, 1, kNtfsFixupStride, &info, nullptr));
  EXPECT_FALSE(info.fixup_ok);

  auto array_past_end = MftRecordBuilder(1024).InUse().Build();
  // Offset 4 holds where the array starts. Three words from 1020 would end at 1026, two bytes past
  // the 1024-byte record.
  PutLe16(array_past_end, 4, 1020);
  ASSERT_TRUE(ParseMftRecord(array_past_end, 1, kNtfsFixupStride, &info, nullptr));
  EXPECT_FALSE(info.fixup_ok);
}

TEST(MftRecord, HeaderRejections) {
  MftRecordInfo info;
  EXPECT_FALSE(ParseMftRecord(std::vector<std::uint8_t>(40, 0), 1, 512, &info, nullptr));
  auto bad_magic = MftRecordBuilder(1024).InUse().Build();
  bad_magic[0] = 'B';
  EXPECT_FALSE(ParseMftRecord(bad_magic, 1, 512, &info, nullptr));
  auto first_past_end = MftRecordBuilder(1024).InUse().Build();
  // Offset 20 holds the position of the first attribute. 1024 is the first value outside the
  // record, so this tests the exact limit.
  PutLe16(first_past_end, 20, 1024);
  EXPECT_FALSE(ParseMftRecord(first_past_end, 1, 512, &info, nullptr));
  auto used_past_end = MftRecordBuilder(1024).InUse().Build();
  // Offset 24 holds the used size, and 1025 is one byte more than the record has.
  PutLe32(used_past_end, 24, 1025);
  EXPECT_FALSE(ParseMftRecord(used_past_end, 1, 512, &info, nullptr));
  auto used_before_first = MftRecordBuilder(1024).InUse().Build();
  // A used size of 40 ends before the first attribute begins, which leaves no room for the
  // attribute walk.
  PutLe32(used_before_first, 24, 40);
  EXPECT_FALSE(ParseMftRecord(used_before_first, 1, 512, &info, nullptr));
  EXPECT_FALSE(ParseMftRecord(used_before_first, 1, 512, nullptr, nullptr));
}

TEST(MftRecord, DecodesDataStreamsAndFlags) {
  // The three runs cover VCN 0 to 3, a hole at 4 and 5, and VCN 6, seven clusters in all, matching
  // the allocated size of 7 * 4096 given below. The last run lies at LCN 90, before the first at
  // 100, so its stored LCN delta is negative.
  const std::vector<DataRun> runs = {{0, 100, 4, false}, {4, 0, 2, true}, {6, 90, 1, false}};
  const auto bytes = MftRecordBuilder(1024)
                         .InUse()
                         .Base(0)
                         .FileName(Ref(5), L"LONGNA~1.TXT", kNamespaceDos)
                         .FileName(Ref(5), L"long name.txt", kNamespaceWin32, 20000)
                         .NonResident(kAttrData, runs, 7 * 4096, 20000, L"", 0x8001)
                         .NonResident(kAttrData, {{0, 300, 1, false}}, 4096, 10, L"stream")
                         .Resident(kAttrData, {1, 2, 3}, L"small")
                         .NonResident(kAttrIndexAllocation, {{0, 400, 2, false}}, 8192, 8192, L"$I30")
                         .NonResident(0xB0, {{0, 410, 1, false}}, 4096, 8, L"$I30")
                         .Resident(kAttrReparsePoint, std::vector<std::uint8_t>(16, 0))
                         .Build();
  MftRecordInfo info;
  std::vector<Issue> issues;
  ASSERT_TRUE(ParseMftRecord(bytes, 70, kNtfsFixupStride, &info, &issues));
  EXPECT_TRUE(issues.empty());
  ASSERT_EQ(info.file_names.size(), 2u);
  EXPECT_EQ(info.file_names[1].name, L"long name.txt");
  EXPECT_EQ(info.file_names[1].parent_reference, Ref(5));
  EXPECT_EQ(info.file_names[1].real_size, 20000u);
  EXPECT_EQ(info.file_names[0].name_space, kNamespaceDos);
  EXPECT_TRUE(info.has_data);
  EXPECT_FALSE(info.data_resident);
  // Two non-resident $DATA attributes are present; the sizes must come from the unnamed one, not
  // from the 10-byte stream after it.
  EXPECT_EQ(info.data_size, 20000u);
  EXPECT_EQ(info.data_allocated, 7u * 4096);
  ASSERT_EQ(info.data_runs.size(), 3u);
  EXPECT_TRUE(info.data_runs[1].sparse);
  EXPECT_EQ(info.data_runs[2].lcn, 90u);
  EXPECT_EQ(info.data_runs[2].vcn, 6u);
  // The unnamed attribute carries flags 0x8001: 0x0001 marks compression and 0x8000 marks sparse
  // data. The encryption bit, 0x4000, is clear.
  EXPECT_TRUE(info.data_compressed);
  EXPECT_TRUE(info.data_sparse);
  EXPECT_FALSE(info.data_encrypted);
  EXPECT_TRUE(info.compressed);
  EXPECT_TRUE(info.sparse);
  // Three runs of the unnamed data, the hole among them, and one run of the named stream.
  EXPECT_EQ(info.all_data_runs.size(), 4u);
  EXPECT_EQ(info.index_runs.size(), 1u);
  // Both named $DATA attributes count as streams, but the resident one, "small", has no runs and
  // so adds nothing to named_data_runs.
  EXPECT_EQ(info.stream_count, 2u);
  ASSERT_EQ(info.named_data_runs.size(), 1u);
  EXPECT_EQ(info.named_data_runs[0].name, L"stream");
  EXPECT_EQ(info.named_data_runs[0].lowest_vcn, 0u);
  ASSERT_EQ(info.other_runs.size(), 1u);  // the $BITMAP
  EXPECT_EQ(info.other_runs[0].lcn, 410u);
  EXPECT_TRUE(info.has_reparse_point);
}

TEST(MftRecord, ResidentDataAndVolumeAttributes) {
  const auto bytes = MftRecordBuilder(1024)
                         .InUse()
                         .VolumeName(L"DATA 卷")
                         .VolumeInformation(3, 1, 0x0001)
                         .Resident(kAttrData, {9, 8, 7, 6, 5})
                         .Build();
  MftRecordInfo info;
  ASSERT_TRUE(ParseMftRecord(bytes, 3, kNtfsFixupStride, &info, nullptr));
  EXPECT_EQ(info.volume_name, L"DATA 卷");
  EXPECT_EQ(info.major_version, 3);
  EXPECT_EQ(info.minor_version, 1);
  EXPECT_EQ(info.volume_flags, 0x0001);
  EXPECT_TRUE(info.has_data);
  EXPECT_TRUE(info.data_resident);
  EXPECT_EQ(info.resident_length, 5u);
  EXPECT_EQ(info.data_size, 5u);
  // A resident value lives inside the record, so no clusters are allocated for it even though its
  // size is 5.
  EXPECT_EQ(info.data_allocated, 0u);
  EXPECT_EQ(info.resident_data, (std::vector<std::uint8_t>{9, 8, 7, 6, 5}));
}

TEST(MftRecord, AttributeListsResidentAndNonResident) {
  const auto resident = MftRecordBuilder(1024)
                            .InUse()
                            .AttributeList({{kAttrFileName, 0, Ref(30), 1, L""},
                                            {kAttrData, 0, Ref(31), 0, L""},
                                            {kAttrData, 0, Ref(32), 2, L"ads"}})
                            .Build();
  MftRecordInfo info;
  ASSERT_TRUE(ParseMftRecord(resident, 30, kNtfsFixupStride, &info, nullptr));
  EXPECT_TRUE(info.has_attribute_list);
  EXPECT_FALSE(info.attribute_list_incomplete);
  ASSERT_EQ(info.attribute_list.size(), 3u);
  EXPECT_EQ(info.attribute_list[1].type, kAttrData);
  EXPECT_EQ(info.attribute_list[1].file_reference, Ref(31));
  EXPECT_EQ(info.attribute_list[2].name, L"ads");
  EXPECT_EQ(info.attribute_list[2].attribute_id, 2);

  // A list that stops before its end is incomplete.
  auto value = testing::EncodeAttributeList({{kAttrData, 0, Ref(31), 0, L""}});
  // Eight trailing bytes cannot hold the 26-byte fixed part of another entry, so decoding stops
  // with bytes left over. The first entry is kept and the list is marked incomplete.
  value.resize(value.size() + 8, 0xEE);
  const auto cut = MftRecordBuilder(1024).InUse().Resident(kAttrAttributeList, value).Build();
  ASSERT_TRUE(ParseMftRecord(cut, 30, kNtfsFixupStride, &info, nullptr));
  EXPECT_EQ(info.attribute_list.size(), 1u);
  EXPECT_TRUE(info.attribute_list_incomplete);

  // A non-resident list is left for the caller to read through its runs.
  const auto non_resident =
      MftRecordBuilder(1024).InUse().NonResident(kAttrAttributeList, {{0, 50, 1, false}}, 4096, 100).Build();
  ASSERT_TRUE(ParseMftRecord(non_resident, 30, kNtfsFixupStride, &info, nullptr));
  EXPECT_TRUE(info.has_attribute_list);
  // Until the caller has read the list through these runs it counts as incomplete. The flag
  // on_runs tells it apart from a list that is merely damaged.
  EXPECT_TRUE(info.attribute_list_incomplete);
  EXPECT_TRUE(info.attribute_list.empty());
  EXPECT_TRUE(info.attribute_list_on_runs);
  EXPECT_EQ(info.attribute_list_bytes, 100u);
  ASSERT_EQ(info.attribute_list_runs.size(), 1u);
  EXPECT_EQ(info.attribute_list_runs[0].lcn, 50u);
  EXPECT_EQ(info.other_runs.size(), 1u);  // its cluster is the record's

  // One whose runlist is malformed cannot be read.
  ASSERT_TRUE(ParseMftRecord(non_resident, 30, kNtfsFixupStride, &info, nullptr, 40));
  // The last argument above limits the volume to 40 clusters. The run at LCN 50 lies outside it,
  // so the same bytes that parsed before now have a malformed runlist and nothing is offered for
  // reading.
  EXPECT_TRUE(info.attribute_list_incomplete);
  EXPECT_FALSE(info.attribute_list_on_runs);
}

TEST(MftRecord, AMalformedRunlistWarnsAndKeepsTheRunsBeforeIt) {
  // Second run moves the LCN from 10 to -10.
  const std::vector<std::uint8_t> runlist = {0x11, 0x02, 0x0A, 0x11, 0x01, 0xEC, 0x00};
  // Each 0x11 header announces one length byte and one signed LCN delta byte. The first run is 2
  // clusters at LCN 10; in the second, 0xEC is -20, which gives 10 - 20 = -10. The final 0x00 ends
  // the list.
  const auto bytes = MftRecordBuilder(1024).InUse().NonResidentRaw(kAttrData, runlist, 8192, 8192).Build();
  MftRecordInfo info;
  std::vector<Issue> issues;
  ASSERT_TRUE(ParseMftRecord(bytes, 77, kNtfsFixupStride, &info, &issues));
  // A broken runlist costs one warning but not the record: the parse has returned true and the run
  // decoded before the break remains usable.
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].code, IssueCode::NtfsRecordInvalid);
  EXPECT_EQ(issues[0].severity, Severity::Warning);
  EXPECT_EQ(issues[0].detail, L"MFT 记录 77 的 runlist 解析失败");
  ASSERT_EQ(info.data_runs.size(), 1u);
  EXPECT_EQ(info.data_runs[0].lcn, 10u);
}

TEST(MftRecord, RunsPastTheVolumeAreMalformed) {
  const auto bytes = MftRecordBuilder(1024).InUse().NonResident(kAttrData, {{0, 90, 20, false}}, 8192, 8192).Build();
  MftRecordInfo info;
  std::vector<Issue> issues;
  // The run covers clusters 90 to 109, so it ends at 110. A volume of 100 clusters cuts it off,
  // and as it is the first run, none remain.
  ASSERT_TRUE(ParseMftRecord(bytes, 9, kNtfsFixupStride, &info, &issues, 100));
  EXPECT_EQ(issues.size(), 1u);
  EXPECT_TRUE(info.data_runs.empty());
  issues.clear();
  // With 110 clusters the run ends exactly at the volume's end, which is allowed.
  ASSERT_TRUE(ParseMftRecord(bytes, 9, kNtfsFixupStride, &info, &issues, 110));
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(info.data_runs.size(), 1u);
}

TEST(MftRecord, LaterPiecesOfAnAttributeStartAtTheirLowestVcn) {
  const auto bytes =
      MftRecordBuilder(1024).InUse().Base(Ref(40)).NonResident(kAttrData, {{0, 500, 8, false}}, 0, 0, L"", 0, 100)
          .Build();
  MftRecordInfo info;
  ASSERT_TRUE(ParseMftRecord(bytes, 41, kNtfsFixupStride, &info, nullptr));
  EXPECT_TRUE(info.has_base);
  ASSERT_EQ(info.data_runs.size(), 1u);
  // A runlist stores only lengths and LCN deltas. The attribute's header says that this piece
  // begins at VCN 100, so a run encoded from 0 must come back shifted by that amount, or pieces
  // from several records would overlap at VCN 0.
  EXPECT_EQ(info.data_runs[0].vcn, 100u);
  EXPECT_EQ(info.data_runs[0].lcn, 500u);
}

TEST(MftRecord, ShortAttributesEndTheWalk) {
  // A resident attribute of 16 bytes and a non-resident one of 56: each would
  // need fields past its own end.  What came before them stays.
  std::vector<std::uint8_t> short_resident(16, 0);
  PutLe32(short_resident, 0, kAttrData);
  PutLe32(short_resident, 4, 16);
  std::vector<std::uint8_t> short_non_resident(56, 0);
  PutLe32(short_non_resident, 0, kAttrData);
  PutLe32(short_non_resident, 4, 56);
  // Byte 8 is the non-resident flag. It selects the longer header, which takes 64 bytes where a
  // resident one takes 24, so 56 bytes are still too few.
  short_non_resident[8] = 1;
  for (const auto& attribute : {short_resident, short_non_resident}) {
    const auto bytes = MftRecordBuilder(1024)
                           .InUse()
                           .FileName(Ref(5), L"kept")
                           .RawAttribute(attribute)
                           .FileName(Ref(5), L"after")
                           .Build();
    MftRecordInfo info;
    ASSERT_TRUE(ParseMftRecord(bytes, 50, kNtfsFixupStride, &info, nullptr));
    // The well-formed name "after" is lost as well: the walk ends at the short attribute and does
    // not step over it by its stated length.
    ASSERT_EQ(info.file_names.size(), 1u);
    EXPECT_EQ(info.file_names[0].name, L"kept");
    EXPECT_FALSE(info.has_data);
  }
}

TEST(MftRecord, AttributesMustEndInsideTheUsedBytes) {
  auto bytes = MftRecordBuilder(1024).InUse().FileName(Ref(5), L"a").FileName(Ref(5), L"b").Build();
  // Cut the used size inside the second name: the walk stops before it.
  const std::size_t first = ReadLe16(ByteSpan(bytes), 20);
  // An attribute keeps its total length at offset 4, so first + first_length is where the second
  // name's attribute begins.
  const std::uint32_t first_length = ReadLe32(ByteSpan(bytes), first + 4);
  // The used size now ends 40 bytes into the second attribute. Its bytes are still in the buffer,
  // so only the check against the used size can keep it out.
  PutLe32(bytes, 24, static_cast<std::uint32_t>(first + first_length + 40));
  MftRecordInfo info;
  ASSERT_TRUE(ParseMftRecord(bytes, 50, kNtfsFixupStride, &info, nullptr));
  ASSERT_EQ(info.file_names.size(), 1u);
  EXPECT_EQ(info.file_names[0].name, L"a");
}

TEST(MftRecord, NamesThatDoNotFitCountAsNoName) {
  auto bytes = MftRecordBuilder(1024).InUse().Resident(kAttrData, {1, 2}, L"ads").Build();
  // Claim a name of 200 characters: it no longer fits inside the attribute.
  const std::size_t first = ReadLe16(ByteSpan(bytes), 20);
  // Byte 9 of an attribute is its name length in characters, so 200 claims 400 bytes.
  bytes[first + 9] = 200;
  MftRecordInfo info;
  ASSERT_TRUE(ParseMftRecord(bytes, 50, kNtfsFixupStride, &info, nullptr));
  // With its name dropped, the attribute is treated as the unnamed data of the file: it no longer
  // counts as a stream, and its two bytes become the main content.
  EXPECT_EQ(info.stream_count, 0u);
  EXPECT_TRUE(info.has_data);
  EXPECT_EQ(info.resident_length, 2u);
}

TEST(FileNameAttribute, ShortValuesAndLongNames) {
  std::vector<FileNameAttr> names;
  // One byte less than the 66-byte fixed part of a $FILE_NAME value, so no entry is added.
  std::vector<std::uint8_t> value(65, 0);
  ParseFileNameAttribute(value.data(), value.size(), &names);
  EXPECT_TRUE(names.empty());
  value.resize(66 + 4, 0);
  // Offset 64 holds the name length in characters. The 70 bytes have room for only two, and the
  // entry is added with an empty name instead of being dropped.
  value[64] = 3;  // three characters need 72 bytes
  ParseFileNameAttribute(value.data(), value.size(), &names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].name.empty());
  // The length byte is still 3, and 66 + 3 * 2 = 72 bytes now hold the whole name.
  value.resize(72, 0);
  testing::PutUtf16(value, 66, L"abc");
  value[65] = kNamespaceWin32AndDos;
  testing::PutLe32(value, 56, 0x20);
  ParseFileNameAttribute(value.data(), value.size(), &names);
  // The parser appends to the vector, so the nameless entry from the call before is still at index
  // 0.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].name, L"abc");
  EXPECT_EQ(names[1].name_space, kNamespaceWin32AndDos);
  EXPECT_EQ(names[1].file_attributes, 0x20u);
}

TEST(AttributeList, EntryBounds) {
  std::vector<AttrListEntry> entries;
  // One byte less than the 26-byte fixed part of an entry.
  std::vector<std::uint8_t> value(25, 0);
  ParseAttributeList(value.data(), value.size(), &entries);
  EXPECT_TRUE(entries.empty());

  // Two entries of 32 bytes; the second claims a name past its end.
  value.assign(64, 0);
  PutLe32(value, 0, kAttrData);
  PutLe16(value, 4, 32);
  PutLe32(value, 32, kAttrFileName);
  PutLe16(value, 36, 32);
  // Within an entry, byte 6 is the name length in characters and byte 7 the name's offset. Here
  // the name would end at 26 + 10 * 2 = 46, beyond the entry's 32 bytes; the entry stays and only
  // its name is left empty.
  value[38] = 10;
  value[39] = 26;
  ParseAttributeList(value.data(), value.size(), &entries);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[1].name.empty());

  // An entry shorter than 26 bytes, one that runs past the value, and the
  // end type stop the list.
  for (std::uint16_t length : {std::uint16_t{20}, std::uint16_t{40}}) {
    entries.clear();
    // A length of 20 is below the 26-byte minimum, and 40 would carry the second entry to 32 + 40
    // = 72 in a 64-byte value. Either way the first entry survives.
    PutLe16(value, 36, length);
    ParseAttributeList(value.data(), value.size(), &entries);
    EXPECT_EQ(entries.size(), 1u);
  }
  entries.clear();
  // The length is made valid again so that the end type alone is what stops the walk.
  PutLe16(value, 36, 32);
  PutLe32(value, 32, kAttrEnd);
  ParseAttributeList(value.data(), value.size(), &entries);
  EXPECT_EQ(entries.size(), 1u);
}

TEST(NtfsBits, CountSetBitsAndUtf16) {
  // Nineteen is not a multiple of 4 or 8, so a count that takes whole words has to handle the last
  // bytes separately, and byte 18 sits among them. Seventeen full bytes and two with a single bit
  // give 17 * 8 + 2 = 138.
  std::vector<std::uint8_t> bytes(19, 0xFF);
  bytes[3] = 0x01;
  bytes[18] = 0x80;
  EXPECT_EQ(CountSetBits(bytes), 17u * 8 + 2);
  EXPECT_EQ(CountSetBits({}), 0u);
  const std::uint8_t units[] = {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE};  // "A", a lone pair of surrogates
  // The count is in 16-bit units, not bytes: six bytes make three units.
  const std::wstring text = Utf16LeToWString(units, 3);
  // Each unit becomes one wchar_t, and surrogates are not joined into a single character even
  // where wchar_t is wide enough for it.
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[0], L'A');
  EXPECT_EQ(static_cast<std::uint32_t>(text[1]), 0xD83Du);
  EXPECT_EQ(static_cast<std::uint32_t>(text[2]), 0xDE00u);
}

}  // namespace
}  // namespace qorvex
