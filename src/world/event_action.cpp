#include "world/event_action.h"

#include "runner/record_io.h"

namespace vx {

bool read_action_record(CStream& stream, CAction& action) {
  action = CAction{};
  if (stream.read_int() != kActionVersion) return false;
  CAction a;
  a.library_id = stream.read_int();
  a.action_id = stream.read_int();
  a.kind = stream.read_int();
  a.may_be_relative = stream.read_bool();
  a.is_question = stream.read_bool();
  a.has_applies_to = stream.read_bool();
  a.execution_kind = stream.read_int();
  a.function_name = stream.read_string();
  a.code = stream.read_string();
  a.argument_count = stream.read_int();
  const std::size_t kinds = read_count(stream, 4);
  if (kinds > kMaxActionArguments) return false;
  a.argument_kinds.resize(kinds);
  for (std::int32_t& k : a.argument_kinds) k = stream.read_int();
  a.applies_to = stream.read_int();
  a.relative = stream.read_bool();
  const std::size_t texts = read_count(stream, 4);
  if (texts > kMaxActionArguments) return false;
  a.argument_texts.resize(texts);
  for (std::string& t : a.argument_texts) t = stream.read_string();
  a.not_flag = stream.read_bool();
  action = std::move(a);
  return true;
}

void write_action_record(CWriteStream& out, const CAction& a) {
  out.write_int(kActionVersion);
  out.write_int(a.library_id);
  out.write_int(a.action_id);
  out.write_int(a.kind);
  out.write_bool(a.may_be_relative);
  out.write_bool(a.is_question);
  out.write_bool(a.has_applies_to);
  out.write_int(a.execution_kind);
  out.write_string(a.function_name);
  out.write_string(a.code);
  out.write_int(a.argument_count);
  write_count(out, a.argument_kinds.size());
  for (std::int32_t k : a.argument_kinds) out.write_int(k);
  out.write_int(a.applies_to);
  out.write_bool(a.relative);
  write_count(out, a.argument_texts.size());
  for (const std::string& t : a.argument_texts) out.write_string(t);
  out.write_bool(a.not_flag);
}

}  // namespace vx
