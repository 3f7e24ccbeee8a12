// Readers and writers of record files live here.
