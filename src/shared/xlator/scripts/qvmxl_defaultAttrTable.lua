-- The attribute table used when no driver name is set: it knows no attribute.
qvmxl_defaultAttrTable = {}

function qvmxl_defaultAttrTable.getAttribute(id)
  return nil
end

return qvmxl_defaultAttrTable
